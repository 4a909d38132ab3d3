/*
 * Shows a table of cells as an HTML page. Keys fill in the fields of Table and the view, and
 * ShowTable turns them into a page, but only while updateOn_ is set. With rebuilding off, the keys
 * of a section can come in any order without a page being loaded for each; the SetUpdateOn(true)
 * in AfterKeys then builds the page once. Code that changes Table later has to call ShowTable
 * itself.
 */
#include "html/skHtmlGrid.h"

#include "controls/ControlKeys.h"
#include "pack/CellFile.h"
#include "util/uUtils.h"

namespace {

using G = TskHtmlGrid;

const KeyTable<G>& HtmlGridKeys() {
  // Mind the names: "line" sets the number of rows and "row" the number of columns, while
  // "width_row" and "width_one_row" are column widths.
  static const KeyTable<G> keys{
      {QStringLiteral("anchor"), AnchorKey<G>},
      {QStringLiteral("width_table"),
       [](G& g, TSkStract&, const QString& v) { g.Table.TableWidth = ParseInteger(v); }},
      {QStringLiteral("height_table"),
       [](G& g, TSkStract&, const QString& v) { g.Table.TableHeight = ParseInteger(v); }},
      {QStringLiteral("size_bordur"),
       [](G& g, TSkStract&, const QString& v) { g.Table.CellSpacing = ParseInteger(v); }},
      {QStringLiteral("width_one_row"),
       [](G& g, TSkStract&, const QString& v) { g.Table.FirstColWidth = ParseInteger(v); }},
      {QStringLiteral("width_row"),
       [](G& g, TSkStract&, const QString& v) { g.Table.ColWidth = ParseInteger(v); }},
      {QStringLiteral("center"),
       [](G& g, TSkStract&, const QString& v) { g.Centered = ParseBool(v, false); }},
      {QStringLiteral("load"), [](G& g, TSkStract&, const QString& v) { g.LoadTable(v); }},
      {QStringLiteral("line"),
       [](G& g, TSkStract&, const QString& v) { g.Table.SetRowCount(ParseInteger(v)); }},
      {QStringLiteral("row"),
       [](G& g, TSkStract&, const QString& v) { g.Table.SetColCount(ParseInteger(v)); }},
      {QStringLiteral("color_even"), [](G& g, TSkStract&, const QString& v) { g.Table.EvenColor = v; }},
      {QStringLiteral("color_noteven"), [](G& g, TSkStract&, const QString& v) { g.Table.NotEvenColor = v; }},
      {QStringLiteral("color_line"),
       [](G& g, TSkStract&, const QString& v) { g.Table.StripeByRow = ParseBool(v, true); }},
      {QStringLiteral("font_name"), FontNameKey<G>},
      {QStringLiteral("font_size"), FontSizeKey<G>},
  };
  return keys;
}

}  // namespace

// The key table above has no key for the view's background, so it is set here.
TskHtmlGrid::TskHtmlGrid(QWidget* parent) : TSkHtml(parent) { SetDefaultBackground(Qt::white); }

void TskHtmlGrid::SetUpdateOn(bool on) {
  // Turning rebuilding off leaves the page as it is, because ShowTable then returns at once.
  updateOn_ = on;
  ShowTable();
}

void TskHtmlGrid::LoadTable(const QString& fileName) {
  // When no cell file comes back, the table keeps the cells it had and is still shown.
  if (const std::optional<RCellFile> file = ReadPackCellFile(fileName)) Table.LoadCells(*file);
  ShowTable();
}

void TskHtmlGrid::ShowTable() {
  if (!updateOn_) return;
  const QString& html = Table.BuildHtml();
  if (Centered)
    ShowCentered(html, QStringLiteral("center"));
  else
    LoadLines({html});
}

// Hides the function of the base class; keys of TSkHtml that are not repeated in the grid's table,
// such as "menu" or "link_tree", are not among its keys.
const KeyTable<TskHtmlGrid>& TskHtmlGrid::Keys() { return HtmlGridKeys(); }

void TskHtmlGrid::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TskHtmlGrid::DumpFacts() const {
  return {{QStringLiteral("rows"), Table.RowCount()}, {QStringLiteral("cols"), Table.ColCount()}};
}
