#include "controls/skDiagram.h"

#include <algorithm>

#include "util/uUtils.h"

TskDiagram::TskDiagram(QWidget* parent) : QWidget(parent) { resize(300, 200); }

void TskDiagram::LoadDiagram(const QString& fileName) { ShowLines(ReadDiagramFile(fileName)); }

void TskDiagram::ShowLines(const QStringList& lines) {
  hide();
  ClearBars();
  // The file reader refuses longer files; lines handed in otherwise are cut to the same bound.
  const QList<RDiagramRow> rows = DiagramRows(lines.mid(0, kMaxDiagramLines));
  // Raised to the largest value at once, so every bar is made on the final maximum.
  RaiseMax(LargestValue(rows));
  Bars.reserve(rows.size());
  for (const RDiagramRow& row : rows) AddBar(row.caption, row.value);
  FitHeightToBars();
  if (parentWidget()) parentWidget()->repaint();
  show();
}

void TskDiagram::AddBar(const QString& caption, double value) {
  auto* bar = new TPoloska(this);
  bar->Look = BarLook;
  bar->Max = Max;
  bar->SetValue(value);
  bar->Caption = caption;
  Bars.append(bar);
  PlaceBar(Bars.size() - 1);
  bar->Relayout();
}

void TskDiagram::SetRowHeight(int height) {
  RowHeight = std::clamp(height, 0, kMaxRowHeight);
  PlaceBars();
  FitHeightToBars();
}

void TskDiagram::RaiseMax(double value) {
  if (value <= Max) return;
  Max = value;
  for (TPoloska* bar : Bars) {
    bar->Max = value;
    bar->Relayout();
  }
}

void TskDiagram::ClearBars() {
  qDeleteAll(Bars);
  Bars.clear();
  Max = 0;
}

// As wide as the diagram, below the bars before it.
void TskDiagram::PlaceBar(qsizetype index) {
  Bars[index]->setGeometry(0, int(index) * RowHeight, width(), RowHeight);
}

void TskDiagram::PlaceBars() {
  for (qsizetype index = 0; index < Bars.size(); ++index) PlaceBar(index);
}

void TskDiagram::FitHeightToBars() { resize(width(), int(Bars.size()) * RowHeight); }

void TskDiagram::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PlaceBars();
}

namespace {

using D = TskDiagram;

// Margins, separators and rows are at most a row's largest height, and never negative.
int PixelKeyValue(const QString& value) { return std::clamp(ParseInteger(value), 0, D::kMaxRowHeight); }

// A font key changes the font every bar shares; the bars show it at their next paint.
template <std::shared_ptr<RBarFont> RBarLook::*font>
void BarFontKey(D& diagram, TSkStract&, const QString& value) {
  RBarFont& shared = *(diagram.BarLook.*font);
  ApplyFontSpec(shared.font, shared.color, value);
  diagram.update();
}

template <QColor RBarLook::*colour>
void ColourKey(D& diagram, TSkStract&, const QString& value) {
  diagram.BarLook.*colour = ParseColor(value);
}

template <int RBarLook::*pixels>
void PixelKey(D& diagram, TSkStract&, const QString& value) {
  diagram.BarLook.*pixels = PixelKeyValue(value);
}

}  // namespace

const KeyTable<TskDiagram>& TskDiagram::Keys() {
  static const KeyTable<D> keys = {
      {QStringLiteral("anchor"), AnchorKey<D>},
      {QStringLiteral("hint"), HintKey<D>},
      {QStringLiteral("max"), [](D& d, TSkStract&, const QString& v) { d.RaiseMax(ParseInteger(v)); }},
      {QStringLiteral("height_line"),
       [](D& d, TSkStract&, const QString& v) { d.SetRowHeight(PixelKeyValue(v)); }},
      {QStringLiteral("color_separat"), ColourKey<&RBarLook::separatorColor>},
      {QStringLiteral("color_polosa"), ColourKey<&RBarLook::barColor>},
      {QStringLiteral("font_caption"), BarFontKey<&RBarLook::captionFont>},
      {QStringLiteral("font_number"), BarFontKey<&RBarLook::numberFont>},
      {QStringLiteral("margin"), PixelKey<&RBarLook::margin>},
      {QStringLiteral("separate"), PixelKey<&RBarLook::separatorHeight>},
      {QStringLiteral("load"), [](D& d, TSkStract&, const QString& v) { d.LoadDiagram(v); }},
  };
  return keys;
}

void TskDiagram::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), *this, stract, key, value);
}

QVariantMap TskDiagram::DumpFacts() const {
  return {{QStringLiteral("bars"), Bars.size()}, {QStringLiteral("max"), Max}};
}
