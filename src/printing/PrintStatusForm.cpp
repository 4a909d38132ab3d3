/*
 * Runs a job synchronously inside a modal dialog and turns its ending into the dialog's result.
 * RunPreview and RunPrint wrap their work in a function for Run, which posts it to the event loop
 * and enters exec. The job reports through PageEvent, and cancelling sets a flag that PageEvent
 * and StopRequested hand back to it.
 */
#include "printing/PrintStatusForm.h"

#include <QTimer>

#include "controls/ControlKeys.h"
#include "controls/skButton.h"
#include "controls/skLabel.h"

TPrnStatusForm::TPrnStatusForm(QWidget* owner)
    : TFixedDialog(owner, QStringLiteral("Статус"), QSize(245, 94), Border::Standard) {
  QFont look(QStringLiteral("MS Sans Serif"));
  look.setPixelSize(11);
  setFont(look);
  cancelButton_ = new TSkButton(Client());
  SetThemeObject(cancelButton_, QStringLiteral("default"));
  cancelButton_->setGeometry(88, 56, 75, 25);
  cancelButton_->SetCaption(QStringLiteral("Отмена"));
  connect(cancelButton_, &QAbstractButton::clicked, this, &TPrnStatusForm::CancelButtonClick);
  statusLabel_ = new TSkLabel(Client());
  statusLabel_->setGeometry(8, 24, 233, 13);
  statusLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  statusLabel_->SetFullCaption(QStringLiteral("XXXXXXXX"));
}

bool TPrnStatusForm::RunPreview(THtmlEx& view, TPageRecorder& pages) {
  return Run([this, &view, &pages] { return pages.Record(view, this); });
}

bool TPrnStatusForm::RunPrint(TPrintJob& job, int fromPage, int toPage) {
  return Run([this, &job, fromPage, toPage] { return job.PrintRange(fromPage, toPage, this); });
}

bool TPrnStatusForm::Run(std::function<JobResult()> job) {
  // The zero timer can fire only once exec runs the event loop; done then ends exec, whose result
  // Run returns as "cancelled".
  QTimer::singleShot(0, this, [this, job] {
    if (!isVisible()) return;  // closed before the job could start
    running_ = true;
    lastResult_ = job();
    running_ = false;
    done(cancelled_ ? Rejected : Accepted);
  });
  return exec() == Rejected;
}

bool TPrnStatusForm::PageEvent(int pageNumber) {
  if (cancelled_) return false;
  statusLabel_->SetFullCaption(pageNumber == 0
                                   ? QStringLiteral("Форматирование")
                                   : QStringLiteral("Номер страницы ") + QString::number(pageNumber));
  // The job holds the event loop, so a merely scheduled update would not show the new text in
  // time.
  repaint();
  emit pageShown(pageNumber);
  return true;
}

void TPrnStatusForm::reject() {
  cancelled_ = true;
  // While the job is on the stack the dialog stays open; Run closes it as Rejected once the job
  // returns.
  if (!running_) TFixedDialog::reject();
}
