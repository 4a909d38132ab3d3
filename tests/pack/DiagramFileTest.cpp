// The values and rows of diagram data files.
#include <gtest/gtest.h>

#include <QLocale>

#include "pack/DiagramFile.h"

namespace {

// The text with the system's decimal separator for ".".
QString SystemNumber(QString text) { return text.replace(u'.', QLocale::system().decimalPoint()); }
// The text with a decimal separator that is not the system's for ".".
QString OtherNumber(QString text) {
  return text.replace(u'.', QLocale::system().decimalPoint() == u"." ? u',' : u'.');
}

TEST(DiagramValues, NumbersInTheSystemsFormElseZero) {
  const struct {
    QString text;
    double value;
  } cases[] = {
      {"10", 10},
      {SystemNumber("2.5"), 2.5},
      {" -5 ", -5},
      {"1e308", 1e308},
      {"x", 0},
      {"", 0},
      {"nan", 0},
      {"inf", 0},
      {"-inf", 0},
      {"1e999", 0},
      {"1 000", 0},
      {"1,000,000", 0},
      {OtherNumber("2.5"), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadBarValue(c.text), c.value) << c.text.toStdString();
}

TEST(DiagramValues, WrittenInTheShortestGeneralForm) {
  const struct {
    double value;
    const char* written;  // with "." for the decimal separator
  } cases[] = {
      {10, "10"},
      {2.5, "2.5"},
      {-5, "-5"},
      {0, "0"},
      {100000, "100000"},
      {1234567, "1234567"},
      {0.0001, "0.0001"},
      {0.00001, "1e-05"},
      {-0.00001, "-1e-05"},
      {999999999999999, "999999999999999"},
      {1e15, "1e+15"},
      {1e308, "1e+308"},
      {0.1 + 0.2, "0.30000000000000004"},
  };
  for (const auto& c : cases) EXPECT_EQ(BarNumberText(c.value), SystemNumber(c.written)) << c.value;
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
