/*
 * Turns a grid into an HTML document and shows it in the print preview, loading it into a hidden
 * view whose default font is the grid's cell font.
 */
#include "printing/GridPrinting.h"

#include "controls/skGrid.h"
#include "html/uHTMLEx.h"
#include "printing/HtmlPrinting.h"
#include "printing/skUtils.h"

namespace {

// The view takes its default size in points; a font given in pixels is converted at 96 dpi.
int PointSizeOf(const QFont& font) {
  // pointSize() is -1 for a font set in pixels: 16 pixels then give 16 * 72 / 96 = 12 points.
  return font.pointSize() > 0 ? font.pointSize() : qRound(font.pixelSize() * 72.0 / 96.0);
}

}  // namespace

QStringList GridPrintDocument(const TSkGrid& grid) {
  QStringList lines = GridPrintLines(grid.PrintPage());
  WrapBody(lines, QString());
  CloseBody(lines);
  return lines;
}

void PrintGrid(TSkGrid& grid) {
  if (!IsPrintableGridSize(grid.rowCount(), grid.columnCount())) {
    ShowMessageWindow(QStringLiteral("Слишком большая таблица"));
    return;
  }
  QWidget* owner = grid.parentWidget();
  THtmlEx view(owner);
  view.hide();
  view.SetDefaultFontName(grid.CellFont.family());
  view.SetDefaultFontSize(PointSizeOf(grid.CellFont));
  view.LoadLines(GridPrintDocument(grid));
  if (view.WaitUntilLoaded()) PreviewHtml(owner, &view);
}
