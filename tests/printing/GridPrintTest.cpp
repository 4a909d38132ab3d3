// The command grid_print: a striped grid through the print preview, and a grid too large to print.
#include <QWebEnginePage>
#include <QWebEngineSettings>

#include "PrintingFixture.h"
#include "controls/skGrid.h"
#include "html/PageBridge.h"

namespace {

// A window with a grid "grid" in a panel "pane", filled from cells.txt.
class GridPrintFixture : public PrintingFixture {
 protected:
  // The first line of cells.txt is the size, such as 3#6, and the cells follow one a line,
  // numbered from 0. The extra keys are appended to the end of the window's text, so they belong
  // to [grid] only while that section stays last.
  TSkStract& Build(const QString& size, int cellCount, const QStringList& gridKeys = {}) {
    QStringList cells;
    for (int i = 0; i < cellCount; ++i) cells << QStringLiteral("ячейка %1").arg(i);
    WriteLines("cells.txt", QStringList{size} + cells);
    return BuildWindow(QStringList{"[main]", "type=form", "width=700", "height=500", "[pane]", "type=panel",
                                   "left=0", "top=0", "width=600", "height=400", "[grid]", "type=grid",
                                   "master=pane", "align=client", "font_cell=Arial*12", "load=cells.txt"} +
                       gridKeys);
  }
  static QVariant Js(THtmlEx& view, const QString& script) {
    // A script without a result gives an empty QVariant, which reads as 0 or as empty text, so the
    // test's expectations fail instead of the access.
    return RunScriptAndWait(*view.Page(), script, THtmlEx::kScriptTimeoutMs).value_or(QVariant());
  }
};

// What the preview showed of the grid's document.
struct RGridPreview {
  bool hiddenBesideTheGrid = false;
  bool ownedByTheGridsParent = false;
  QString fontFamily;
  int tables = 0;
  QString text;
};

TEST_F(GridPrintFixture, TheGridPrintsFromAHiddenViewBesideItThatGoesAfterwards) {
  TSkStract& stract = Build("3#6", 18, {"print_column=2", "color_fix=#D9CBA8"});
  WritePrintStructure();
  QWidget* pane = stract.GetControl("pane");
  // Filled while the preview is open and checked after the command has returned, when the preview
  // and its view are gone.
  RGridPreview seen;
  // Set up before the action, since the preview is modal and the test gets its turn only in this
  // handler; done(0) then closes it.
  WhenModal<TfrmPreviewForm>([&](TfrmPreviewForm& preview) {
    THtmlEx* view = preview.Viewer();
    // Without a viewer the defaults stay in place and the expectations below report it.
    if (view) {
      seen.hiddenBesideTheGrid = view->parentWidget() == pane && view->isHidden();
      seen.fontFamily = view->Page()->settings()->fontFamily(QWebEngineSettings::StandardFont);
      seen.tables = Js(*view, "document.querySelectorAll('table').length").toInt();
      seen.text = Js(*view, "document.body.innerText").toString();
    }
    seen.ownedByTheGridsParent = preview.parentWidget() == pane;
    preview.done(0);
  });
  stract.RunAction("grid_print*grid");
  EXPECT_TRUE(seen.hiddenBesideTheGrid);
  EXPECT_TRUE(seen.ownedByTheGridsParent);
  EXPECT_EQ(seen.fontFamily, "Arial") << "the font of the cells";
  // The size 3#6 means 3 rows of 6 columns. Column 0 stands beside each group, and print_column=2
  // splits the other five into 2 + 2 + 1, which makes three tables.
  EXPECT_EQ(seen.tables, 3) << "columns 1-2, 3-4 and 5 beside column 0";
  // The 18 cells are numbered 0 to 17, so this is the last cell of the last table.
  EXPECT_TRUE(seen.text.contains("ячейка 17")) << seen.text.toStdString();
  // The view was a child of the pane, so a view left behind would be found here.
  EXPECT_TRUE(pane->findChildren<THtmlEx*>().isEmpty());
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(" | ").toStdString();
}

TEST_F(GridPrintFixture, AGridOfMoreThanFiveHundredRowsOrColumnsIsNotPrinted) {
  // One past the limit of 500, first in rows and then in columns. Both sizes hold 501 cells, so
  // one cell count serves both.
  for (const char* size : {"501#1", "1#501"}) {
    SCOPED_TRACE(size);
    // Messages pile up in the fixture; without this the second round would also see the first
    // one's.
    messages_.Clear();
    TSkStract& stract = Build(size, 501);
    WritePrintStructure();
    EXPECT_FALSE(PreviewComesUp(stract, "grid_print*grid"));
    EXPECT_EQ(messages_.Texts(), QStringList{"Слишком большая таблица"});
  }
}

TEST_F(GridPrintFixture, TheCommandPrintsOnlyAGrid) {
  TSkStract& stract = Build("2#2", 4);
  WritePrintStructure();
  // The pane exists but isn't a grid, and the command reports it in the same words as a missing
  // control.
  EXPECT_FALSE(PreviewComesUp(stract, "grid_print*pane"));
  EXPECT_EQ(messages_.Texts(), QStringList{"s.txt\r\nGetComponent. Не найден контрол: pane"});
}

}  // namespace
