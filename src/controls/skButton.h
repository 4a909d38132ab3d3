#pragma once
// The push button of structure files.
#include <QPushButton>

#include "controls/ControlKeys.h"

class TSkButton : public QPushButton, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::Button;
  explicit TSkButton(QWidget* parent);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  void SetTextAlign(Qt::Alignment alignment);
  void SetWordWrap(bool on);
  void SetTransparent(bool on);
  bool WordWrap() const { return wordWrap_; }
  // The sheet of a skin file linked to this button.
  void SetSkinSheet(const QString& sheet);
  void ShowOrHide();

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkButton>& Keys();
  void AfterKeys(TSkStract& stract, const QString& name) override;
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString DisplayText() const override { return caption_; }
  QVariantMap DumpFacts() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowCaption();
  void RefreshSheet();

  QString caption_;
  bool wordWrap_ = false;
  Qt::Alignment textAlign_ = Qt::AlignHCenter;
  QString skinSheet_;
};

// The screen position and height of a clicked button, for menus popped up under it.
RHelpAction ButtonAction(QWidget* button, const QString& action);
