/*
 * Maps the panel's structure keys to handlers written for TSkPanelBase, which is why ApplyKey
 * passes itself as that base.
 */
#include "controls/skPanel.h"

#include "util/uUtils.h"

const KeyTable<TSkPanelBase>& TSkPanel::Keys() {
  using P = TSkPanelBase;
  static const KeyTable<P> keys = {
      {QStringLiteral("visible_ex"),
       [](P& p, TSkStract&, const QString& v) {
         // A true value calls ShowOrHide; a false one does nothing, rather than hide the panel.
         if (ParseBool(v, true)) p.ShowOrHide();
       }},
      {QStringLiteral("anchor"), AnchorKey<P>},
      {QStringLiteral("action"), ActionKey<P>},
      {QStringLiteral("min_width"), MinWidthKey},
      {QStringLiteral("max_width"), MaxWidthKey},
      {QStringLiteral("min_height"), MinHeightKey},
      {QStringLiteral("skin"), SkinObjectKey<P>},
  };
  return keys;
}

void TSkPanel::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  RunKey(Keys(), static_cast<TSkPanelBase&>(*this), stract, key, value);
}
