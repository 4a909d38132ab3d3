/*
 * Gives panels their sizing, centring and mouse behaviour. A size text with a percent sign is kept
 * as a percentage, and ApplyPercentSize works out the pixels from the parent's client area, so it
 * can run again when the parent changes size; a text without one resizes the panel at once.
 * ApplyCentering uses the panel's current size and so belongs after any resizing.
 */
#include "controls/PanelBase.h"

#include <QMouseEvent>

#include "structure/AnchorLayout.h"
#include "util/uUtils.h"

TSkPanelBase::TSkPanelBase(QWidget* parent) : QFrame(parent) { setFrameShape(QFrame::NoFrame); }

QSize TSkPanelBase::ParentClientSize() const {
  return parentWidget() ? parentWidget()->contentsRect().size() : QSize();
}

void TSkPanelBase::SetWidthText(const QString& text) {
  const RSizeText size = ParseSizeText(text, ParentClientSize().width());
  if (!text.contains(QLatin1Char('%'))) return resize(size.pixels, height());
  WidthPercent = size.percent;
  ApplyPercentSize();
}

void TSkPanelBase::SetHeightText(const QString& text) {
  const RSizeText size = ParseSizeText(text, ParentClientSize().height());
  if (!text.contains(QLatin1Char('%'))) return resize(width(), size.pixels);
  HeightPercent = size.percent;
  ApplyPercentSize();
}

void TSkPanelBase::ApplyPercentSize() {
  const QSize client = ParentClientSize();
  // A percentage of 0 means the side is not sized this way. The whole-number division comes first:
  // a client width of 1250 at 50 gives 12 × 50 = 600.
  if (WidthPercent != 0 && client.width() != 0) resize(client.width() / 100 * WidthPercent, height());
  if (HeightPercent != 0 && client.height() != 0) resize(width(), client.height() / 100 * HeightPercent);
}

void TSkPanelBase::ApplyCentering() {
  if (!parentWidget()) return;
  // Each direction keeps the other coordinate. A panel 100 wide in a parent 400 wide goes to x
  // 150.
  if (CenterHorz) move((parentWidget()->width() - width()) / 2, y());
  if (CenterVert) move(x(), (parentWidget()->height() - height()) / 2);
}

void TSkPanelBase::ShowOrHide() { ShowOrHideKeepingPlace(this, savedPosition_); }

bool TSkPanelBase::ApplySizeText(bool width, const QString& value) {
  if (width)
    SetWidthText(value);
  else
    SetHeightText(value);
  return true;
}

std::optional<RHelpAction> TSkPanelBase::EventAction(TSkStract&) {
  return RHelpAction{ActionText(), 0, 0, 0, this};
}

QVariantMap TSkPanelBase::DumpFacts() const {
  return {{QStringLiteral("action"), ActionText()},
          {QStringLiteral("widthPercent"), WidthPercent},
          {QStringLiteral("heightPercent"), HeightPercent},
          {QStringLiteral("centerHorz"), CenterHorz},
          {QStringLiteral("centerVert"), CenterVert}};
}

void TSkPanelBase::mousePressEvent(QMouseEvent* event) {
  QFrame::mousePressEvent(event);
  HandPressToWindow(this, event->button());
}

void TSkPanelBase::mouseDoubleClickEvent(QMouseEvent* event) {
  QFrame::mouseDoubleClickEvent(event);
  // The button is not looked at, so a double click with any of them counts.
  emit doubleClicked();
}

void TSkPanelBase::MinWidthKey(TSkPanelBase& panel, TSkStract&, const QString& value) {
  panel.setMinimumWidth(ParseInteger(value));
}

void TSkPanelBase::MaxWidthKey(TSkPanelBase& panel, TSkStract&, const QString& value) {
  const int limit = ParseInteger(value);
  // A negative value lifts the limit too; a maximum of 0 handed to Qt would shrink the panel to
  // nothing.
  panel.setMaximumWidth(limit > 0 ? limit : QWIDGETSIZE_MAX);  // 0: no limit
}

void TSkPanelBase::MinHeightKey(TSkPanelBase& panel, TSkStract&, const QString& value) {
  panel.setMinimumHeight(ParseInteger(value));
}
