// The main window's test cycle: the test page, the check and its report, the journal shown, the
// countdown and the listening limit.
#include <QDate>
#include <QDir>

#include "app/FormControls.h"
#include "app/ScreenStates.h"
#include "app/uMain.h"
#include "controls/skLabel.h"
#include "controls/skSpeedButton.h"
#include "html/skHTML.h"
#include "platform/DiskNames.h"
#include "platform/Messages.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "testengine/Journal.h"
#include "testengine/TestCheck.h"
#include "testengine/TestInProgress.h"
#include "util/uUtils.h"
#include "windows/uSound.h"

namespace {
void ShowError(const QString& text) {
  if (!text.isEmpty()) platform::ShowMessage(platform::MessageKind::Error, text);
}
}  // namespace

void TfrmMain::BuildTest() {
  EnterTestBuilding();
  SetTimerCaption(countdown_.Restart(options_.timer));
  test_ = ::BuildTest(options_, testConfig_, variantMode_ ? variantNumber_ : 0, random_,
                      [this](int, int) { RefreshProgressMessage(); });
  variantMode_ = false;
  ShowBuiltTest();
  UncheckRadioButtons();
  EnterTestState();
}

void TfrmMain::OfferTestInProgress() {
  const std::optional<RTestInProgress> saved = ReadTestInProgress(options_.dirJournal);
  if (!saved) return;
  if (platform::AskYesNo(QStringLiteral("Продолжить незаконченный тест?")))
    ResumeTest(*saved);
  else if (!testOpen_)  // a page's script may have begun a test, and its save, meanwhile
    RemoveTestInProgress(options_.dirJournal);
}

// The saved pages as they were built, so the test is the one the learner was taking.
void TfrmMain::ResumeTest(const RTestInProgress& saved) {
  EnterTestBuilding();
  SetTimerCaption(countdown_.Resume(saved.timerMinutes, saved.remainingSeconds));
  test_ = saved.test;
  ShowBuiltTest();
  savedAnswers_ = saved.answers;
  PutPageAnswers([&saved](const QList<RFormControl>&) { return saved.answers; });
  EnterTestState();
}

void TfrmMain::EnterTestBuilding() {
  testOpen_ = true;
  StopKeepingTest();
  savedAnswers_.clear();
  ApplyScreenControls(*stract_, TScreenState::Building, false);
  ShowProgress();
  timer_.stop();
  if (TSkHtml* html = Html()) html->SetNoSelect(true);
}

void TfrmMain::ShowBuiltTest() {
  LoadGeneratedPage(test_.testPage);
  countdown_.Start();
  timer_.start();
  HideProgress();
}

void TfrmMain::EnterTestState() {
  ApplyScreenControls(*stract_, TScreenState::Test, false);
  if (TSkHtml* html = Html()) {
    html->SetDocPosition(0);
    html->SyncScrollBars();
  }
  StartKeepingTest();
}

void TfrmMain::CheckAnswers() {
  const bool counting = countdown_.IsRunning();
  testOpen_ = false;
  StopKeepingTest();
  ShowProgress();
  rightCount_ = 0;
  ApplyScreenControls(*stract_, TScreenState::Checking, false);
  StopCountdown();
  TSkHtml* html = Html();
  const std::optional<QList<RPageControl>> page = html ? html->ReadFormControls() : QList<RPageControl>();
  if (!page) return ResumeUncheckedTest(counting);
  // Only a test that is graded gives its save up: one left unchecked is kept on.
  RemoveTestInProgress(options_.dirJournal);
  const RJournalFacts facts{QDate::currentDate(), countdown_.ElapsedSeconds()};
  const RCheckResult result = ::CheckAnswers(test_, FormControlsOf(*page), options_, facts,
                                             [this](int, int) { RefreshProgressMessage(); });
  rightCount_ = result.rightCount;
  reportPage_ = result.reportPage;
  LoadGeneratedPage(reportPage_);
  if (html) {
    html->SetDocPosition(0);
    html->SyncScrollBars();
    html->repaint();
  }
  ShowError(::AddJournalRow(options_.dirJournal, result.journalRow));
  SetPrintMode(0);
  HideProgress();
  ApplyScreenControls(*stract_, TScreenState::Report, JournalExists(options_.dirJournal));
}

// Answers that cannot be read are never graded: a report without them would be false, and so would
// its journal row. The test stays open as it was.
void TfrmMain::ResumeUncheckedTest(bool counting) {
  HideProgress();
  platform::ShowMessage(platform::MessageKind::Error,
                        QStringLiteral("Не удалось прочитать ответы теста: страница не ответила. "
                                       "Тест не проверен, в журнал ничего не записано."));
  testOpen_ = true;
  ApplyScreenControls(*stract_, TScreenState::Test, false);
  StartKeepingTest();
  if (!counting) return;
  countdown_.Start();
  timer_.start();
}

void TfrmMain::FillRightAnswers() {
  if (!testOpen_) return;
  PutPageAnswers(
      [this](const QList<RFormControl>& shown) { return ::FillRightAnswers(shown, test_.textAnswers); });
}

void TfrmMain::PutPageAnswers(
    const std::function<QList<RFormControl>(const QList<RFormControl>&)>& answersFor) {
  TSkHtml* html = Html();
  std::optional<QList<RPageControl>> page = html ? html->ReadFormControls() : std::nullopt;
  if (!page) return;
  PutAnswers(*page, answersFor(FormControlsOf(*page)));
  html->WriteFormControls(*page);
}

void TfrmMain::UncheckRadioButtons() {
  TSkHtml* html = Html();
  std::optional<QList<RPageControl>> page = html ? html->ReadFormControls() : std::nullopt;
  if (!page) return;
  bool changed = false;
  for (RPageControl& control : *page) {
    if (control.kind != QLatin1String("radio") || !control.checked) continue;
    control.checked = false;
    changed = true;
  }
  if (changed) html->WriteFormControls(*page);
}

// A page the program built, shown with the test folder as its base; the work goes on once it is there.
void TfrmMain::LoadGeneratedPage(const QString& text) {
  TSkHtml* html = Html();
  if (!html) return;
  html->LoadText(text, ProgramFolder() + options_.dirTest);
  html->WaitUntilLoaded();
  html->SyncScrollBars();
}

void TfrmMain::ShowTestStart() {
  // Leaving an open test refuses it.
  if (testOpen_) RemoveTestInProgress(options_.dirJournal);
  testOpen_ = false;
  StopKeepingTest();
  StopCountdown();
  ApplyScreenControls(*stract_, TScreenState::Start, JournalExists(options_.dirJournal));
  SetPrintMode(2);
  if (TSkHtml* html = Html()) {
    html->SetContextMenu(nullptr);
    html->LoadFile(options_.beforeTest);
  }
}

// ---- the test in progress, kept against a crash

// The first save follows as soon as an answer's would, so the page comes up without waiting for it.
void TfrmMain::StartKeepingTest() {
  keepingTest_ = true;
  changeTimer_.start();
  saveTimer_.start();
}

void TfrmMain::StopKeepingTest() {
  keepingTest_ = false;
  saveTimer_.stop();
  changeTimer_.stop();
}

// A page that cannot be read (its render process is gone) leaves the answers last saved.
void TfrmMain::KeepTestInProgress() {
  TSkHtml* html = Html();
  if (!keepingTest_ || !testOpen_ || !html) return;
  const std::optional<QList<RPageControl>> page = html->ReadFormControls();
  // The read waits for the page while events run: the test may have been checked or left meanwhile.
  if (!keepingTest_ || !testOpen_) return;
  if (page && !page->isEmpty()) savedAnswers_ = FormControlsOf(*page);
  const RTestInProgress saved{CourseIdentity(), test_, savedAnswers_, countdown_.TimerMinutes(),
                              countdown_.RemainingSeconds()};
  // The message of a failed save is said once; the test goes on without being kept.
  if (!SaveTestInProgress(options_.dirJournal, saved)) StopKeepingTest();
}

// ---- the journal

void TfrmMain::ShowJournal() {
  testOpen_ = false;
  ApplyScreenControls(*stract_, TScreenState::Journal, false);
  SetPrintMode(2);
  TSkHtml* html = Html();
  if (!html) return;
  html->SetContextMenu(htmlMenu_);
  html->SetNoSelect(true);
  const RJournalPage page = JournalPageText(options_.dirJournal);
  ShowError(page.error);
  html->LoadText(page.text);
}

void TfrmMain::ClearJournal() {
  ShowError(::ClearJournal(options_.dirJournal));
  ShowJournal();
}

void TfrmMain::UpdateJournalButton() {
  if (auto* diary = TestObject<TSkSpeedButton>(QStringLiteral("but_diary")))
    diary->setEnabled(JournalExists(options_.dirJournal));
}

// ---- the countdown

void TfrmMain::TimerTimer() {
  const TCountdown::RTick tick = countdown_.Tick();
  if (tick.event == TCountdown::TTickEvent::TimeUp)
    CheckAnswers();
  else if (tick.event == TCountdown::TTickEvent::Show)
    SetTimerCaption(tick.caption);
}

void TfrmMain::StopCountdown() {
  timer_.stop();
  countdown_.Stop();
}

void TfrmMain::SetTimerCaption(const QString& caption) {
  if (timerLabel_) timerLabel_->SetFullCaption(caption);
}

// ---- the listening limit

void TfrmMain::PlaySound(const QString& soundFile) {
  const int plays = listeningCounts_.PlaysToOffer(soundFile);
  if (plays <= 0) return;
  // Sounds are played from the disk; a missing one costs no play.
  const QString file = ProgramFolder() + soundFile.trimmed();
  const QString onDisk = platform::FindOnDisk(file);
  if (onDisk.isEmpty()) {
    platform::ShowMessage(platform::MessageKind::Warning,
                          QStringLiteral("Звуковой файл не найден: %1").arg(QDir::toNativeSeparators(file)));
    return;
  }
  TfrmSound& sound = SoundWindow();
  sound.SetFileName(onDisk);
  sound.SetPlaysLeft(plays);
  sound.UpdateSoundLabel();
  sound.exec();
  listeningCounts_.StorePlays(soundFile, sound.PlaysLeft());
}
