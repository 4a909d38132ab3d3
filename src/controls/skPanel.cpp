#include "controls/skPanel.h"

#include "util/uUtils.h"

void TSkPanel::ApplyKey(TSkStract& stract, const QString& key, const QString& value) {
  using P = TSkPanelBase;
  static const KeyTable<P> keys = {
      {QStringLiteral("visible_ex"),
       [](P& p, TSkStract&, const QString& v) {
         if (ParseBool(v, true)) p.ShowOrHide();
       }},
      {QStringLiteral("anchor"), AnchorKey<P>},
      {QStringLiteral("action"), ActionKey<P>},
      {QStringLiteral("min_width"), MinWidthKey},
      {QStringLiteral("max_width"), MaxWidthKey},
      {QStringLiteral("min_height"), MinHeightKey},
      {QStringLiteral("skin"), SkinObjectKey<P>},
  };
  RunKey(keys, static_cast<P&>(*this), stract, key, value);
}
