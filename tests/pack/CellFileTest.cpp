// The cell file of tables.
#include <gtest/gtest.h>

#include "PackFixture.h"
#include "pack/CellFile.h"
#include "util/uUtils.h"

namespace {

// Tests the reading of a table from text lines: a size line such as 2#3, then one cell to a line.
// ReadCellFile gets its lines directly and either gives a table, gives none when cells are
// missing, or throws ConversionError over the size line. The last test goes by file name instead,
// so the fixture's pack has to be open before ReadPackCellFile is called.
QStringList Lines(std::initializer_list<const char*> texts) {
  QStringList lines;
  for (const char* text : texts) lines << QString::fromUtf8(text);
  return lines;
}

TEST(CellFile, FillsRowByRowOrIgnoresAShortFileWhole) {
  struct Case {
    QStringList lines;
    bool read;
    int rows, cols;
    QStringList cells;
  };
  // 2#3 asks for six cells: five give no table at all, and a seventh is dropped. Text after a
  // second # is ignored, and an empty line counts as a cell.
  const Case cases[] = {
      {{}, false, 0, 0, {}},
      {Lines({"2#3", "a", "b", "c", "d", "e"}), false, 0, 0, {}},
      {Lines({"2#3", "a", "b", "c", "d", "e", "f"}), true, 2, 3, Lines({"a", "b", "c", "d", "e", "f"})},
      {Lines({"2#3", "a", "b", "c", "d", "e", "f", "extra"}), true, 2, 3,
       Lines({"a", "b", "c", "d", "e", "f"})},
      {Lines({"1#2#note", "<b>x</b>", "</table>"}), true, 1, 2, Lines({"<b>x</b>", "</table>"})},
      {Lines({"0#0"}), true, 0, 0, {}},
      {Lines({"1#1", ""}), true, 1, 1, Lines({""})},
  };
  for (const Case& c : cases) {
    const std::optional<RCellFile> table = ReadCellFile(c.lines);
    ASSERT_EQ(table.has_value(), c.read) << c.lines.join('|').toStdString();
    if (!table) continue;
    EXPECT_EQ(table->rows, c.rows);
    EXPECT_EQ(table->cols, c.cols);
    EXPECT_EQ(table->cells, c.cells);
  }
}

TEST(CellFile, ASizeLineThatIsNoSizeOrTooBigIsAConversionError) {
  // Six cells follow, enough for 2 by 3, so the throw is owed to the size line.
  for (const char* size : {"2x3", "2#", "#3", "a#b", "2#3x", "-1#3", "2", "", "10000#10000", "1000001#1"}) {
    const QStringList lines = Lines({size, "a", "b", "c", "d", "e", "f"});
    EXPECT_THROW(ReadCellFile(lines), ConversionError) << size;
  }
}

TEST(CellFile, AThousandByAThousandIsTheLargestTable) {
  // The bound is on the product: 1000 * 1000 is 1,000,000 and passes, 1001 * 1000 is 1,001,000 and
  // throws.
  EXPECT_NO_THROW(CheckTableSize(1000, 1000));
  EXPECT_NO_THROW(CheckTableSize(1'000'000, 1));
  EXPECT_THROW(CheckTableSize(1001, 1000), ConversionError);
}

using PackCellFile = PackFixture;

TEST_F(PackCellFile, ReadsThroughThePackAndNamesTheFileOfABadSize) {
  OpenFixturePack({{"t.txt", "1#2\r\nx\r\ny\r\n"}, {"bad.txt", "1x2\r\nx\r\n"}});
  const std::optional<RCellFile> table = ReadPackCellFile(QStringLiteral("t.txt"));
  ASSERT_TRUE(table);
  EXPECT_EQ(table->cells, Lines({"x", "y"}));
  try {
    ReadPackCellFile(QStringLiteral("bad.txt"));
    FAIL() << "a bad size line must throw";
  } catch (const ConversionError& error) {
    EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith(QStringLiteral("bad.txt: "))) << error.what();
  }
  EXPECT_FALSE(ReadPackCellFile(QStringLiteral("missing.txt")));
  // The count spans the whole test, so the bad size line threw without showing a message.
  EXPECT_EQ(messages.Texts().size(), 1) << "the pack says the file is missing";
}

}  // namespace
