/*
 * Gives a panel its own background colour and reports its double clicks to the stract as control
 * events. The key table is typed for the shared base class, so the colour handler has to cast back
 * to TParentPanel.
 */
#include "controls/skParPanel.h"

#include "structure/skUseStract.h"
#include "util/uUtils.h"

TParentPanel::TParentPanel(QWidget* parent) : TSkPanelBase(parent) { resize(100, 50); }

void TParentPanel::SetColour(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colour);
  setPalette(colours);
  // A child widget does not paint its Window colour by itself; without this the new palette would
  // not show.
  setAutoFillBackground(true);
  repaint();
}

const KeyTable<TSkPanelBase>& TParentPanel::Keys() {
  using P = TSkPanelBase;
  static const KeyTable<P> keys = {
      {QStringLiteral("anchor"), AnchorKey<P>},
      {QStringLiteral("action"), ActionKey<P>},
      {QStringLiteral("min_width"), MinWidthKey},
      {QStringLiteral("min_height"), MinHeightKey},
      {QStringLiteral("max_width"), MaxWidthKey},
      {QStringLiteral("color"),
       [](P& p, TSkStract&, const QString& v) { static_cast<TParentPanel&>(p).SetColour(ParseColor(v)); }},
  };
  return keys;
}

void TParentPanel::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), static_cast<TSkPanelBase&>(*this), stract, key, value);
}

void TParentPanel::AfterKeys(TSkStract& stract, const QString&) {
  connect(this, &TSkPanelBase::doubleClicked, &stract, [this, &stract] { stract.ControlEvent(this); });
}
