#pragma once
// TSkPic, the skin picture of structure files: it shows what the window's sheet draws for the
// theme object its key skin names (its background image, border and colour).
#include <QWidget>

#include "controls/ControlKeys.h"

class TSkPic : public QWidget, public ISkControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Pic;
  explicit TSkPic(QWidget* parent);

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkPic>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QVariantMap DumpFacts() const override { return {{QStringLiteral("skin"), ThemeObjectOf(this)}}; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};
