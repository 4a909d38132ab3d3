// TfrmProgress, the progress window: stays on top while the main window builds or checks a test, with a bar
// that follows the loading of the page and a message label kept painted.
#pragma once
#include <QEvent>
#include <QTimer>
#include <memory>

#include "structure/skForm.h"

class TSkStract;

class TfrmProgress : public TSkForm {
  Q_OBJECT
 public:
  static constexpr int kRefreshIntervalMs = 30;
  explicit TfrmProgress(QWidget* owner = nullptr);
  ~TfrmProgress() override;

  // Before the work: the bar at 0, the window shown (not modal) and the queue serviced once.
  void ShowProgress();
  // The loading progress of the page, in percent; the queue is serviced so the bar shows it.
  void SetProgress(int percent);
  // After the work.
  void HideProgress();
  void RepaintMessage();
  int Position() const;

  TSkStract& Structure() const { return *stract_; }
  const QTimer& RefreshTimer() const { return refreshTimer_; }

 protected:
  bool event(QEvent* event) override;

 private:
  void FormCreate();
  void RefreshTimerTimer();

  void StepAsideWhileBlocked(QEvent::Type type);

  QTimer refreshTimer_;
  std::unique_ptr<TSkStract> stract_;
  bool steppedAside_ = false;  // hidden while a modal window is up, to come back after it
};
