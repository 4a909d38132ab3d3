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
  return TSkForm::event(event);
}

void TfrmProgress::RepaintMessage() {
  if (auto* label =
          qobject_cast<TSkLabel*>(stract_->FindSilently(QStringLiteral("label_massage"), Kind::Label)))
    label->repaint();
}

int TfrmProgress::Position() const {
  auto* bar =
      qobject_cast<TSkProgressBar*>(stract_->FindSilently(QStringLiteral("progress"), Kind::ProgressBar));
  return bar ? bar->value() : -1;
}

void TfrmProgress::SetProgress(int percent) {
  if (auto* bar = stract_->Get<TSkProgressBar>(QStringLiteral("progress"))) bar->setValue(percent);
  RepaintMessage();
  QCoreApplication::processEvents();
}

void TfrmProgress::ShowProgress() {
  if (auto* bar = stract_->Get<TSkProgressBar>(QStringLiteral("progress"))) bar->setValue(0);
  RepaintMessage();
  show();
  QCoreApplication::processEvents();
}

void TfrmProgress::HideProgress() {
  hide();
  RepaintMessage();
}
