/*
 * Shows a non-modal progress window whose bar and label come from a structure file and are looked
 * up by name. A caller brackets its work with ShowProgress and HideProgress and reports
 * percentages in between; showing and reporting service the event queue, so the window draws while
 * the caller still holds the thread. When a modal window blocks this one it hides, and
 * steppedAside_ tells that hiding from the one that ends the work.
 */
#include "windows/uProgress.h"

#include <QCoreApplication>
#include <QEvent>

#include "controls/skLabel.h"
#include "controls/skProgressBar.h"
#include "structure/skUseStract.h"

TfrmProgress::TfrmProgress(QWidget* owner) : TSkForm(owner) {
  setObjectName(QStringLiteral("frmProgress"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  refreshTimer_.setInterval(kRefreshIntervalMs);
  connect(&refreshTimer_, &QTimer::timeout, this, &TfrmProgress::RefreshTimerTimer);
  FormCreate();
}

TfrmProgress::~TfrmProgress() = default;

void TfrmProgress::FormCreate() {
  stract_ = std::make_unique<TSkStract>(this, QStringLiteral("struct_progress.txt"));
  stract_->SetBuiltInStructure(QStringLiteral(":/builtin/struct_progress.txt"));
  stract_->LoadStructure();
  stract_->SetOwnerCallback([](const RHelpAction&) {});
  refreshTimer_.start();
}

void TfrmProgress::RefreshTimerTimer() { RepaintMessage(); }

bool TfrmProgress::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) RepaintMessage();
  StepAsideWhileBlocked(event->type());
  return TSkForm::event(event);
}

// A window on top of all others would cover a message box or a modal window opened during the
// work, which then waits for an answer nobody can give: the progress window steps aside meanwhile.
void TfrmProgress::StepAsideWhileBlocked(QEvent::Type type) {
  if (type == QEvent::WindowBlocked && isVisible()) {
    // Set just when the window was visible, so a later unblock cannot show a window that was
    // hidden already.
    steppedAside_ = true;
    hide();
  } else if (type == QEvent::WindowUnblocked && steppedAside_) {
    steppedAside_ = false;
    show();
  }
}

void TfrmProgress::RepaintMessage() {
  if (auto* label =
          qobject_cast<TSkLabel*>(stract_->FindSilently(QStringLiteral("label_massage"), Kind::Label)))
    label->repaint();
}

int TfrmProgress::Position() const {
  auto* bar =
      qobject_cast<TSkProgressBar*>(stract_->FindSilently(QStringLiteral("progress"), Kind::ProgressBar));
  // -1 tells a missing bar from a bar standing at 0.
  return bar ? bar->value() : -1;
}

void TfrmProgress::SetProgress(int percent) {
  if (auto* bar = stract_->Get<TSkProgressBar>(QStringLiteral("progress"))) bar->setValue(percent);
  RepaintMessage();
  // Runs whatever is queued, so other handlers may run inside this call.
  QCoreApplication::processEvents();
}

void TfrmProgress::ShowProgress() {
  if (auto* bar = stract_->Get<TSkProgressBar>(QStringLiteral("progress"))) bar->setValue(0);
  RepaintMessage();
  show();
  QCoreApplication::processEvents();
}

void TfrmProgress::HideProgress() {
  // Cleared so that a modal window closing after the work does not bring this one back.
  steppedAside_ = false;
  hide();
  RepaintMessage();
}
