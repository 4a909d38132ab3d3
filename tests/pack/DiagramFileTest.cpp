// The values and rows of diagram data files.
#include <gtest/gtest.h>

#include <QLocale>

#include "pack/DiagramFile.h"

namespace {

TEST(DiagramValues, NumbersInTheSystemsFormElseZero) {
  const QString decimal = QLocale::system().decimalPoint();
  const struct {
    QString text;
    double value;
  } cases[] = {
      {"10", 10},   {"2" + decimal + "5", 2.5},
      {" -5 ", -5}, {"1e308", 1e308},
      {"x", 0},     {"", 0},
      {"nan", 0},   {"inf", 0},
      {"-inf", 0},  {"1e999", 0},
      {"1 000", 0}, {"1,000,000", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadBarValue(c.text), c.value) << c.text.toStdString();
}

TEST(DiagramRows, ValuesComeFromTheFirstLineOfACaptionWhateverItsCase) {
  const QList<RDiagramRow> rows = DiagramRows({"A=10", "B=5", "a=3", "C=x", "", "no value", "D=1=2", "=4"});
  QStringList captions;
  QList<double> values;
  for (const RDiagramRow& row : rows) {
    captions << row.caption;
    values << row.value;
  }
  EXPECT_EQ(captions, QStringList({"A", "B", "a", "C", "", "", "D", ""}));
  // Lines without a caption take the value of the first line whose caption is empty.
  EXPECT_EQ(values, QList<double>({10, 5, 10, 0, 4, 4, 0, 4}));
  EXPECT_EQ(LargestValue(rows), 10);
  EXPECT_EQ(LargestValue(DiagramRows({"A=-3", "B=-1"})), 0);
}

}  // namespace
