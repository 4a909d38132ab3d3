/*
 * Draws one diagram bar in two separate steps: LayoutBar turns the size, Value, Max and Look into
 * stored rectangles, and PaintBar only reads them. A new Value, Max, margin or separator height
 * therefore changes the bar's geometry only after Relayout or a resize, while the number, caption
 * and colours are read afresh at each paint.
 */
#include "controls/uPoloska.h"

#include <QPainter>

#include "controls/BarLayout.h"
#include "pack/DiagramFile.h"

TPoloska::TPoloska(QWidget* parent) : QWidget(parent) {
  resize(150, 20);
  LayoutBar(width(), height());
}

void TPoloska::LayoutBar(int width, int height) {
  const RBarLayout layout =
      ComputeBarLayout(QSize(width, height), {Value, Max, Look.margin, Look.separatorHeight});
  Scale = layout.scale;
  TextRect = layout.textRect;
  BarRect = layout.barRect;
  SeparatorRect = layout.separatorRect;
}

void TPoloska::Relayout() {
  LayoutBar(width(), height());
  update();
}

void TPoloska::PaintBar(QPainter& painter) const {
  painter.fillRect(rect(), Look.backColor);
  // A zero value draws no bar, whatever rectangle the layout gave it.
  if (Value != 0) painter.fillRect(BarRect, Look.barColor);
  painter.fillRect(SeparatorRect, Look.separatorColor);
  // QPainter writes on a transparent background unless told otherwise.
  const auto write = [&](const RBarFont& font, Qt::Alignment alignment, const QString& text) {
    painter.setFont(font.font);
    painter.setPen(font.color);
    painter.drawText(TextRect, alignment | Qt::AlignVCenter | Qt::TextSingleLine, text);
  };
  write(*Look.captionFont, Qt::AlignLeft, Caption);
  write(*Look.numberFont, Qt::AlignRight, BarNumberText(Value));
}

void TPoloska::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutBar(width(), height());
}

void TPoloska::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintBar(painter);
}
