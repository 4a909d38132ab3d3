#pragma once
// The speed button of structure files: a glyph and caption, an optional group of buttons of which
// one stays down, a down state of its own and a drop-down menu.
#include <QToolButton>

#include "controls/ControlKeys.h"

class TSkSpeedButton : public QToolButton, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::SpButton;
  explicit TSkSpeedButton(QWidget* parent);

  bool DownState = false;
  QString HintDown;
  QString HintUp;
  // Trees that take this button as their "next" / "previous" button when they are built.
  QString NextTreeName;
  QString PrevTreeName;

  int Group() const { return group_; }
  void SetGroup(int group);
  bool GlyphShown() const { return glyphShown_; }
  void LoadGlyph(const QString& fileName);
  void SetPressed(bool down);
  void ToggleDown();
  void UpdateDownHint();
  void ShowOrHide();
  void SetTransparent(bool on);

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkSpeedButton>& Keys();
  void AfterKeys(TSkStract& stract, const QString& name) override;
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString DisplayText() const override { return text(); }
  QVariantMap DumpFacts() const override;

 protected:
  // A click keeps an ungrouped button as it is and presses a grouped one, which stays down.
  void nextCheckState() override;

 private:
  void ReleaseGroupSiblings();

  int group_ = 0;
  bool glyphShown_ = false;
};
