// The striped grid built from structure files: its keys, its cells from a cell file and its painting.
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include "ControlsFixture.h"
#include "controls/skGrid.h"

namespace {

class GridTest : public ControlsFixture {
 protected:
  // A grid "grid" with these keys.
  TSkGrid* BuildGrid(const QStringList& keys) {
    // The caller's keys follow the geometry in the order given, so a test can check whether the
    // order of two keys matters.
    Build(QStringList{"[grid]", "type=grid", "left=0", "top=0", "width=400", "height=300"} + keys);
    return Get<TSkGrid>("grid");
  }
  // A cell file of the size line and these cells.
  void WriteCells(const QString& name, const QString& size, const QStringList& cells) {
    WriteFile(name, QStringList{size} + cells);
  }
};

// The view over the grid's edge of that size: the fixed row, the fixed column or their corner.
QTableView* FixedCellsOfSize(TSkGrid& grid, QSize size) {
  // The views are told apart by size alone, so the size asked for must fit just one of them. The
  // result is null when none fits, which the caller has to check.
  for (QTableView* view : grid.findChildren<QTableView*>(Qt::FindDirectChildrenOnly))
    if (view->size() == size) return view;
  return nullptr;
}

void Drag(QWidget* target, QPoint from, QPoint to) {
  // Both points are in the target's own coordinates. Pass a table's viewport, not the table, since
  // the cells and their mouse handling live there.
  QTest::mousePress(target, Qt::LeftButton, {}, from);
  QTest::mouseMove(target, to);
  QTest::mouseRelease(target, Qt::LeftButton, {}, to);
}

TEST_F(GridTest, ColumnZeroKeepsItsFixedWidthWhateverTheCellWidth) {
  // The first two cases hold the same keys in opposite order: a later width_cell must not
  // overwrite the fixed width. Without width_fix, column 0 takes the cell width like the rest.
  const struct {
    QStringList keys;
    int col0;
    int col1;
  } cases[] = {
      {{"width_fix=110", "width_cell=70"}, 110, 70},
      {{"width_cell=70", "width_fix=110"}, 110, 70},
      {{"width_cell=70"}, 70, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.join(' ').toStdString());
    TSkGrid* grid = BuildGrid(c.keys);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnWidth(0), c.col0);
    EXPECT_EQ(grid->columnWidth(1), c.col1);
    // Column 4 is the last of the five columns a grid has before any cells are loaded.
    EXPECT_EQ(grid->columnWidth(4), c.col1);
  }
}

TEST_F(GridTest, AGridStartsPlainAndReadOnlyWithItsFixedCellsAsCells) {
  TSkGrid* grid = BuildGrid({"print_column=3"});
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->Striped());
  EXPECT_TRUE(grid->StripeByRow);
  EXPECT_EQ(grid->PrintColumns, 3);
  EXPECT_FALSE(grid->showGrid());
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(grid->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_TRUE(grid->horizontalHeader()->isHidden());
  EXPECT_TRUE(grid->verticalHeader()->isHidden());
  EXPECT_EQ(ThemeObjectOf(grid), "default");
  EXPECT_EQ(ThemeObjectOf(BuildGrid({"skin=weather*content\\skin\\book.qss"})), "weather");
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(GridTest, EveryColourKeySwitchesTheStripesOn) {
  const struct {
    const char* key;
    // A pointer to member lets one table drive both the check of the colour that was set and the
    // count of those that were not.
    std::optional<QColor> TSkGrid::*field;
  } cases[] = {
      {"color_noteven=#EEF3E6", &TSkGrid::NotEvenColor},
      {"color_even=#EEF3E6", &TSkGrid::EvenColor},
      {"color_fix=#EEF3E6", &TSkGrid::FixedColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    TSkGrid* grid = BuildGrid({c.key});
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->Striped());
    EXPECT_EQ(grid->*c.field, QColor(0xEE, 0xF3, 0xE6));
    int unset = 0;
    // Adds 1 for each field without a value. The field just set adds 0, so one key out of three
    // must leave 2.
    for (const auto& other : cases) unset += !(grid->*other.field).has_value();
    EXPECT_EQ(unset, 2) << "the other colours stay unset";
  }
}

TEST_F(GridTest, DrawLineChoosesRowsOrColumnsAndFontsGoToTheirCells) {
  // The parts of a font key are the family, the point size, the colour and an optional "b" for
  // bold; font_cell has no "b" and must stay regular.
  TSkGrid* grid = BuildGrid({"draw_line=0", "font_fix=Verdana*9*#102030*b", "font_cell=Arial*11*#405060"});
  ASSERT_NE(grid, nullptr);
  EXPECT_FALSE(grid->StripeByRow);
  EXPECT_TRUE(grid->FixedFont.bold());
  EXPECT_EQ(grid->FixedFont.pointSize(), 9);
  EXPECT_EQ(grid->FixedFontColor, QColor(0x10, 0x20, 0x30));
  EXPECT_FALSE(grid->CellFont.bold());
  EXPECT_EQ(grid->CellFont.pointSize(), 11);
  EXPECT_EQ(grid->CellFontColor, QColor(0x40, 0x50, 0x60));
  EXPECT_TRUE(BuildGrid({"draw_line=1"})->StripeByRow);
}

TEST_F(GridTest, ACellFileGivesTheGridItsSizeAndCellsRowByRow) {
  // The size line is rows#columns and the cells follow row by row, so cell 1,2 is number 1 * 3 + 2
  // = 5 counted from zero, "53". A 2 by 3 grid needs six cells; the seventh is ignored without a
  // message.
  WriteCells("cells.txt", "2#3", {"Месяц", "Температура", "<b>Осадки</b>", "Январь", "", "53", "лишняя"});
  TSkGrid* grid = BuildGrid({"width_fix=110", "load=cells.txt"});
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->columnCount(), 3);
  EXPECT_EQ(grid->CellText(0, 2), "<b>Осадки</b>");
  EXPECT_EQ(grid->CellText(1, 0), "Январь");
  EXPECT_EQ(grid->CellText(1, 1), "");
  EXPECT_EQ(grid->CellText(1, 2), "53");
  EXPECT_EQ(grid->columnWidth(0), 110);
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(GridTest, AShortCellFileLeavesTheGridAsItWas) {
  WriteCells("full.txt", "2#2", {"a", "b", "c", "d"});
  // The size line asks for 2 * 3 = 6 cells but only five follow. The load must not apply even the
  // part it could read, neither the new size nor the first cells.
  WriteCells("short.txt", "2#3", {"1", "2", "3", "4", "5"});
  TSkGrid* fresh = BuildGrid({"load=short.txt"});
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->rowCount(), 5) << "the grid's own size";
  EXPECT_EQ(fresh->columnCount(), 5);
  EXPECT_EQ(fresh->CellText(0, 0), "");

  TSkGrid* loaded = BuildGrid({"load=full.txt"});
  ASSERT_NE(loaded, nullptr);
  // Loading over a filled grid shows that the old cells survive as well, not just the default
  // size.
  loaded->LoadCells("short.txt");
  EXPECT_EQ(loaded->rowCount(), 2);
  EXPECT_EQ(loaded->columnCount(), 2);
  EXPECT_EQ(loaded->CellText(1, 1), "d");
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(GridTest, ABadSizeLineEndsTheLoadNamingTheFileAndTheSection) {
  WriteCells("cells.txt", "2#x", {"a", "b"});
  BuildGrid({"load=cells.txt", "width_fix=90"});
  // Comparing the whole list also proves that the bad number is reported once and causes no second
  // message.
  EXPECT_EQ(messages_.Texts(), QStringList{StructureError(
                                   "Ошибка в разделе [grid], ключ load: cells.txt: \"x\" — не целое число")});
}

TEST_F(GridTest, StripedCellsArePaintedInTheirColoursAndAnUnsetColourInTheGridsBase) {
  // Nine empty cells keep text away from the centre pixels that are sampled below.
  WriteCells("cells.txt", "3#3", QStringList(9, QString()));
  TSkGrid* grid = BuildGrid({"color_fix=#D9CBA8", "color_even=#CCE0FF", "draw_line=1", "load=cells.txt"});
  ASSERT_NE(grid, nullptr);
  // The base is read from the grid's palette instead of being written as a constant, because the
  // theme may decide it.
  const QColor base = grid->palette().color(QPalette::Base);
  ASSERT_NE(base, QColor(0xCC, 0xE0, 0xFF)) << "the base must differ from the even colour to tell them apart";
  // The viewport is grabbed and not the whole grid, so the rectangles from visualRect fit the
  // image without an offset.
  const QImage painted = grid->viewport()->grab().toImage();
  // Cell rectangles are in logical pixels; they index the image correctly only when the ratio is
  // 1.
  ASSERT_EQ(painted.devicePixelRatio(), 1.0);
  // With draw_line=1 the stripes go by row. Row 1 is odd and color_noteven was not given, so its
  // cells show the base, while row 2 is even and takes the even colour.
  const struct {
    int row;
    int col;
    QColor colour;
  } cases[] = {
      {0, 0, QColor(0xD9, 0xCB, 0xA8)},
      {0, 2, QColor(0xD9, 0xCB, 0xA8)},
      {2, 0, QColor(0xD9, 0xCB, 0xA8)},
      {1, 1, base},
      {1, 2, base},
      {2, 1, QColor(0xCC, 0xE0, 0xFF)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    const QRect cell = grid->visualRect(grid->model()->index(c.row, c.col));
    EXPECT_EQ(painted.pixelColor(cell.center()), c.colour);
    EXPECT_EQ(grid->ScreenColour(c.row, c.col), c.colour);
  }
}

TEST_F(GridTest, TheFixedRowAndColumnStayInPlaceWhileTheCellsScroll) {
  // 30 * 12 = 360 cells, as many as the size line needs; fewer would leave the grid at its own
  // small size. The result is larger than the 400 by 300 control in both directions, so it can
  // scroll.
  WriteCells("cells.txt", "30#12", QStringList(360, QString()));
  TSkGrid* grid = BuildGrid(
      {"color_fix=#D9CBA8", "color_even=#CCE0FF", "color_noteven=#CCE0FF", "width_fix=90", "load=cells.txt"});
  ASSERT_NE(grid, nullptr);
  // The layout has to be settled before the geometry and the scroll ranges are read.
  form_->show();
  QApplication::processEvents();
  const QColor fixed(0xD9, 0xCB, 0xA8);
  // Even and odd stripes share this colour, so the sample among the cells holds whichever row lies
  // under it after scrolling.
  const QColor stripe(0xCC, 0xE0, 0xFF);
  // The grab below covers the whole grid with its frame, so points given from the viewport's
  // corner need this offset.
  const QPoint origin = grid->viewport()->geometry().topLeft();
  const int rowHeight = grid->rowHeight(0);
  // Column 0 is 90 wide, so x = 140 lies to the right of it and x = 45 in its middle. Half a row
  // down is inside row 0, and two and a half rows down is inside row 2 while nothing is scrolled.
  const QPoint inFixedRow = origin + QPoint(140, rowHeight / 2);
  const QPoint inFixedColumn = origin + QPoint(45, rowHeight * 5 / 2);
  const QPoint inCells = origin + QPoint(140, rowHeight * 5 / 2);
  for (const bool scrolled : {false, true}) {
    SCOPED_TRACE(scrolled ? "scrolled to the end" : "at the start");
    if (scrolled) {
      grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
      grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
      // Without these two checks the second pass could succeed without anything having scrolled.
      ASSERT_GT(grid->verticalScrollBar()->value(), 0);
      ASSERT_GT(grid->horizontalScrollBar()->value(), 0);
    }
    const QImage shown = grid->grab().toImage();
    EXPECT_EQ(shown.pixelColor(inFixedRow), fixed);
    EXPECT_EQ(shown.pixelColor(inFixedColumn), fixed);
    EXPECT_EQ(shown.pixelColor(inCells), stripe);
  }
}

TEST_F(GridTest, DraggingAnEdgeBetweenFixedCellsSizesItsColumnOrRow) {
  WriteCells("cells.txt", "6#4", QStringList(24, QString()));
  TSkGrid* grid = BuildGrid({"width_fix=90", "width_cell=70", "load=cells.txt"});
  ASSERT_NE(grid, nullptr);
  form_->show();
  QApplication::processEvents();
  const int rowHeight = grid->rowHeight(0);
  const QSize cellsArea = grid->viewport()->size();
  // The fixed row is as wide as the cell area and one row high, the fixed column 90 wide and as
  // high as the area. The corner, 90 by one row, fits neither.
  QTableView* fixedRow = FixedCellsOfSize(*grid, {cellsArea.width(), rowHeight});
  QTableView* fixedColumn = FixedCellsOfSize(*grid, {90, cellsArea.height()});
  ASSERT_TRUE(fixedRow && fixedColumn);

  // Column 1 ends at 90 + 70 = 160, so the press lands on its edge, and moving 25 to the right
  // makes it 70 + 25 = 95 wide.
  Drag(fixedRow->viewport(), {90 + 70, rowHeight / 2}, {90 + 70 + 25, rowHeight / 2});
  EXPECT_EQ(grid->columnWidth(1), 95) << "the edge after column 1";
  // Three row heights down is the lower edge of row 2, as rows 0 to 2 lie above it.
  Drag(fixedColumn->viewport(), {45, rowHeight * 3}, {45, rowHeight * 3 + 12});
  EXPECT_EQ(grid->rowHeight(2), rowHeight + 12) << "the edge below row 2";
  // Column 2 now starts at 90 + 95 = 185 because column 1 has grown; 35 further is its middle, far
  // from any edge. The drags build on each other, so their order matters.
  Drag(fixedRow->viewport(), {90 + 95 + 35, rowHeight / 2}, {90 + 95 + 60, rowHeight / 2});
  EXPECT_EQ(grid->columnWidth(2), 70) << "a drag inside a cell sizes nothing";
  // Row 2 is 12 taller by now, which shifts row 4 down by 12; the added half row puts the press in
  // the middle of row 4, away from its edges.
  const int inRow4 = rowHeight * 4 + 12 + rowHeight / 2;
  // The press is on the last pixel of the 90 wide column, where a column edge would be caught if
  // this view sized columns.
  Drag(fixedColumn->viewport(), {89, inRow4}, {119, inRow4});
  EXPECT_EQ(grid->columnWidth(0), 90) << "the fixed column's cells size rows only";
}

}  // namespace
