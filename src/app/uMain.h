// TfrmMain, the main window: built from struct_main.txt; owns the application logic the structure engine
// cannot express: the test cycle, the journal, the countdown, the listening limit, printing of the
// page shown, the reading window, the picture window, the search window and the hand-over to the program that
// started it.
#pragma once
#include <QList>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "html/skHTML.h"
#include "structure/skCommand.h"
#include "structure/skForm.h"
#include "testengine/Countdown.h"
#include "testengine/Options.h"
#include "testengine/TestBuild.h"
#include "testengine/TestCheck.h"
#include "util/uArrayInt.h"
#include "windows/uProgress.h"

class QAction;
class QWebEnginePage;
class TSkLabel;
class TSkPopMenu;
class TSkStract;
class TCourseSearch;
class TfrmSearch;
class TfrmSound;
struct RTestInProgress;

class TfrmMain : public TSkForm {
  Q_OBJECT
 public:
  explicit TfrmMain(const QString& returnProgram, QWidget* owner = nullptr);
  ~TfrmMain() override;
  // The commands the window's owner callback runs, for the course checker.
  static QStringList CommandNames();
  // Before the window: opens the pack and starts the web engine when struct_main.txt has a web view,
  // which then goes on with the page started. A window without one would start the engine only to
  // drop it: nothing is started and the answer is null.
  static QWebEnginePage* StartWebEngineAhead();

  TSkStract& Structure() const { return *stract_; }
  const QString& ReturnProgram() const { return returnProgram_; }

  // The owner callback of the structure: the first command of the handed-over text.
  void HandleCommand(const RHelpAction& action);

  // The test cycle and the screen states
  void BuildTest();
  // At start: a test that a crash or a power cut interrupted is offered again; yes takes it up with
  // its answers and the time it had left, no discards it.
  void OfferTestInProgress();
  void CheckAnswers();
  void FillRightAnswers();
  void ShowTestStart();
  void ShowJournal();
  void ClearJournal();
  void UpdateJournalButton();
  void SetPrintMode(int mode);
  void PrintPage();
  void PlaySound(const QString& soundFile);
  void ShowReadingWindow(const QString& fileName);
  // The search window, opened with the text (when given) and run when run is set.
  void ShowSearchWindow(const QString& text, bool run);
  TfrmSearch* SearchWindow() const { return searchWindow_.get(); }
  void ShowMain();

  // The keyboard actions: Ctrl+1 ... Ctrl+9 are 0 ... 8, Ctrl+O is 9.
  QAction* KeyboardAction(int index) const { return actions_.value(index); }
  void ActionVariantExecute(int tag);
  void ActionSetAnversExecute();
  void TimerTimer();

  // What the window holds, for those that drive it.
  bool TestOpen() const { return testOpen_; }
  bool VariantMode() const { return variantMode_; }
  int PrintMode() const { return printMode_; }
  int RightCount() const { return rightCount_; }
  const QTimer& Timer() const { return timer_; }
  // Saves the test in progress: every kSaveIntervalMs while it is open, and kChangeDelayMs after the
  // learner last changed an answer.
  static constexpr int kSaveIntervalMs = 10000;
  static constexpr int kChangeDelayMs = 500;
  const TCountdown& Countdown() const { return countdown_; }
  const ROptions& Options() const { return options_; }
  const TArrayInt& TestConfig() const { return testConfig_; }
  const RBuiltTest& CurrentTest() const { return test_; }
  // The report page of the last check, as it was loaded.
  const QString& ReportPage() const { return reportPage_; }
  // Made once the window is painted, or when asked for before.
  TfrmSound& SoundWindow();
  TfrmProgress* ProgressWindow();

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FormCreate();
  void FormActivate();
  void FormResize();
  void FormDestroy();
  void CreateKeyboardActions();
  TSkHtml* Html() const;
  // A named object of the test; in a book without a test its absence is no fault and says nothing.
  template <class T>
  T* TestObject(const QString& name) const {
    return dynamic_cast<T*>(TestObject(name, T::kKind));
  }
  QObject* TestObject(const QString& name, Kind kind) const;
  bool HasTestControls() const;
  void LoadGeneratedPage(const QString& text);
  void ShowProgress();
  void HideProgress();
  void RefreshProgressMessage();
  void HtmlLoadProgress(int percent);
  void UncheckRadioButtons();
  void ResumeUncheckedTest(bool counting);
  void EnterTestBuilding();
  void ShowBuiltTest();
  void EnterTestState();
  void ResumeTest(const RTestInProgress& saved);
  // Gives the controls of the test page what answersFor makes of the controls as the page has them.
  void PutPageAnswers(const std::function<QList<RFormControl>(const QList<RFormControl>&)>& answersFor);
  void StartKeepingTest();
  void StopKeepingTest();
  void KeepTestInProgress();
  void StopCountdown();
  void SetTimerCaption(const QString& caption);

  bool activated_ = false;
  bool activeBeforeProgress_ = false;
  bool movedUp_ = false;
  // A picture link of any view opens the picture window while the program runs.
  const TSkHtml::PictureWindowSeam::Override pictureWindowOpener_;
  QString returnProgram_;
  bool testOpen_ = false;
  // The main window has none of the test's controls: the course is a book to read.
  bool readingOnly_ = false;
  bool variantMode_ = false;
  int variantNumber_ = 0;
  int printMode_ = 0;
  int rightCount_ = 0;
  ROptions options_;
  TArrayInt testConfig_;
  RBuiltTest test_;
  QString reportPage_;
  TCountdown countdown_;
  TListeningCounts listeningCounts_;
  QTimer timer_;
  // The test in progress is saved while this is on; a save that fails turns it off for that test.
  bool keepingTest_ = false;
  QTimer saveTimer_;
  QTimer changeTimer_;
  QList<RFormControl> savedAnswers_;  // as last saved, for a page that has to be loaded again
  QRandomGenerator random_;
  QList<QAction*> actions_;
  std::unique_ptr<TSkStract> stract_;
  QPointer<TSkPopMenu> htmlMenu_;
  QPointer<TSkLabel> timerLabel_;
  std::unique_ptr<TfrmSound> sound_;
  QPointer<TfrmProgress> progress_;
  // Made when the learner first searches; the window goes before the search it shows.
  std::unique_ptr<TCourseSearch> search_;
  std::unique_ptr<TfrmSearch> searchWindow_;
};
