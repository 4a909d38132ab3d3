#pragma once
// The track bar of structure files; media and Flash players that link it move it. It keeps an
// action text that none of its events runs.
#include <QPointer>
#include <QSlider>

#include "controls/ControlKeys.h"

class TSkTrackBar : public QSlider, public TSkActionControl {
  Q_OBJECT
 public:
  static constexpr Kind kKind = Kind::TrackBar;
  explicit TSkTrackBar(QWidget* parent);

  void ApplyKey(TSkStract& stract, const QString& key, const QString& value) override;
  // The keys of the kind, known without a control.
  static const KeyTable<TSkTrackBar>& Keys();
  std::optional<RHelpAction> EventAction(TSkStract&) override { return std::nullopt; }
  QVariantMap DumpFacts() const override;

 signals:
  // After the slider has taken the press or the release, so the value is where the mouse left it.
  void mousePressed();
  void mouseReleased();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A player takes over a bar: the one it linked before lets go of it, and the new one's presses and
// releases reach the player's handlers.
template <class Player>
void LinkPlayerTrackBar(QPointer<TSkTrackBar>& link, TSkTrackBar* bar, Player* player, void (Player::*down)(),
                        void (Player::*up)()) {
  if (link) QObject::disconnect(link, nullptr, player, nullptr);
  link = bar;
  if (!bar) return;
  QObject::connect(bar, &TSkTrackBar::mousePressed, player, down);
  QObject::connect(bar, &TSkTrackBar::mouseReleased, player, up);
}
