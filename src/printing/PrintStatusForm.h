// TPrnStatusForm, the status dialog: runs one long job of the HTML view (formatting the pages for the
// preview, or printing a page range) while it is on screen, shows the page the job has reached and lets the
// learner cancel.
#pragma once
#include "printing/FixedDialog.h"
#include "printing/PageRecorder.h"

class THtmlEx;
class TSkButton;
class TSkLabel;

class TPrnStatusForm : public TFixedDialog, public IPrintProgress {
  Q_OBJECT
 public:
  explicit TPrnStatusForm(QWidget* owner = nullptr);

  TSkButton* CancelButton() const { return cancelButton_; }
  TSkLabel* StatusLabel() const { return statusLabel_; }
  bool Cancelled() const { return cancelled_; }
  void CancelButtonClick() { cancelled_ = true; }

  // Each answers whether the job was cancelled. The job starts inside the dialog's modal loop,
  // with the dialog already on screen.
  bool RunPreview(THtmlEx& view, TPageRecorder& pages);
  // Pages fromPage to toPage (1-based; the pages that exist) go into the run.
  bool RunPrint(TPrintJob& job, int fromPage, int toPage);
  // How the last job ended.
  JobResult LastResult() const { return lastResult_; }

  bool PageEvent(int pageNumber) override;
  bool StopRequested() const override { return cancelled_; }

 signals:
  // After the label shows the page (0: formatting starts).
  void pageShown(int pageNumber);

 public slots:
  // Closing the dialog while a job runs cancels the job.
  void reject() override;

 private:
  bool Run(std::function<JobResult()> job);

  TSkButton* cancelButton_;
  TSkLabel* statusLabel_;
  bool cancelled_ = false;  // never reset: every later job of this dialog stops at once
  bool running_ = false;
  JobResult lastResult_ = JobResult::Done;
};
