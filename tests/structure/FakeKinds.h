#pragma once
// Stand-in control kinds, so the engine is tested without the real controls: they record the keys
// they are given and answer events with their action key.
#include <QStringList>
#include <QWidget>

#include "structure/KindRegistry.h"

class FakeControl : public QWidget, public ISkControl {
 public:
  static constexpr Kind kKind = Kind::Label;
  explicit FakeControl(QWidget* parent) : QWidget(parent) {}

  QStringList appliedKeys;  // "key=value", in the order they arrived
  QString action;
  QString caption;
  int afterKeysRuns = 0;

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  void AfterKeys(TSkStract&, const QString&) override { ++afterKeysRuns; }
  std::optional<RHelpAction> EventAction(TSkStract& stract) override;
  QString KeyAction(TSkStract&, int keyCode) override { return keyCode == 13 ? action : QString(); }
  QString ActionText() const override { return action; }
  QString DisplayText() const override { return caption; }
};

class FakeButton : public FakeControl {
 public:
  static constexpr Kind kKind = Kind::Button;
  using FakeControl::FakeControl;
};

class FakeSpeedButton : public FakeControl {
 public:
  static constexpr Kind kKind = Kind::SpButton;
  using FakeControl::FakeControl;
};

class FakeCombo : public FakeControl {
 public:
  static constexpr Kind kKind = Kind::ComboBox;
  using FakeControl::FakeControl;
};

// A panel: a container that takes percent sizes and centres itself.
class FakePanel : public FakeControl, public ISkPanelSizing {
 public:
  static constexpr Kind kKind = Kind::Panel;
  using FakeControl::FakeControl;
  bool follows = false;

  bool ApplySizeText(bool width, const QString& value) override;
  void ApplyPercentSize() override;
  void ApplyCentering() override;
  bool FollowsWindowSize() const override { return follows; }
};

class FakeParentPanel : public FakePanel {
 public:
  static constexpr Kind kKind = Kind::ParentPanel;
  explicit FakeParentPanel(QWidget* parent) : FakePanel(parent) { follows = true; }
};

// A container whose children go on an inner page, as a scroll box's do.
class FakeScrollBox : public FakeControl {
 public:
  static constexpr Kind kKind = Kind::ScrollBox;
  explicit FakeScrollBox(QWidget* parent);
  QWidget* ChildParent() override { return inner; }
  QWidget* inner;
};

// Kinds "fake_item" (label list), "fake_button", "fake_sp_button", "fake_combo", and the containers
// "fake_panel", "fake_parent" and "fake_scroll", once in the process however often it is called.
// Every factory call is logged by section name.
void RegisterFakeKinds();
QStringList& FakeCreationLog();
