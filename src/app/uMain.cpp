/*
 * Builds the main window, keeps it in step with Qt's window events and takes it down again. The
 * constructor sets up the timers and the keyboard actions, then FormCreate opens the pack, loads
 * the structure and only then looks up the named controls, because they come from that structure.
 * Whether test controls were found decides how missing objects are looked up and which screen is
 * shown first. The sound and progress windows are made on demand, and FormDestroy releases
 * everything that may need the pack before closing it.
 */
#include "app/uMain.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>

#include "app/FirstPaint.h"
#include "controls/skLabel.h"
#include "html/HtmlKinds.h"
#include "html/skHTML.h"
#include "html/uHTMLEx.h"
#include "html/uInstall.h"
#include "pack/gPack.h"
#include "pack/uIniFiles.h"
#include "search/CourseSearch.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "testengine/Journal.h"
#include "util/uUtils.h"
#include "windows/SearchWindow.h"
#include "windows/uProgress.h"
#include "windows/uSound.h"
#include "windows/uViewPic.h"

namespace {
constexpr int kCountdownIntervalMs = 1000;
constexpr int kVariantKeys = 9;
const QString kMainStructure = QStringLiteral("struct_main.txt");

// Without a pack every file is read from the disk.
void OpenCoursePack() { OpenPackOnce(ResolveProgramPath(QStringLiteral("interface.dat"))); }
}  // namespace

TfrmMain::TfrmMain(const QString& returnProgram, QWidget* owner)
    : TSkForm(owner),
      pictureWindowOpener_(TSkHtml::PictureWindowOpener, ShowPictureWindow),
      returnProgram_(returnProgram),
      random_(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch())) {
  setObjectName("frmMain");
  // The three timers are only configured here; none of them starts counting in the constructor.
  timer_.setInterval(kCountdownIntervalMs);
  connect(&timer_, &QTimer::timeout, this, &TfrmMain::TimerTimer);
  saveTimer_.setInterval(kSaveIntervalMs);
  connect(&saveTimer_, &QTimer::timeout, this, &TfrmMain::KeepTestInProgress);
  changeTimer_.setInterval(kChangeDelayMs);
  // Each change of an answer starts this timer anew, so a burst of edits leads to one save:
  // changes at 0, 200 and 400 ms are saved once, at 900 ms.
  changeTimer_.setSingleShot(true);
  connect(&changeTimer_, &QTimer::timeout, this, &TfrmMain::KeepTestInProgress);
  CreateKeyboardActions();
  FormCreate();
}

TfrmMain::~TfrmMain() { FormDestroy(); }

void TfrmMain::CreateKeyboardActions() {
  for (int tag = 1; tag <= kVariantKeys; ++tag) {
    auto* action = new QAction(this);
    action->setObjectName(QStringLiteral("Action%1").arg(tag));
    // Qt's digit keys have consecutive codes, so tag 3 gives Ctrl+3. The action is stored at index
    // tag - 1, which KeyboardAction relies on.
    action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + tag)));
    connect(action, &QAction::triggered, this, [this, tag] { ActionVariantExecute(tag); });
    actions_.append(action);
  }
  auto* answers = new QAction(this);
  answers->setObjectName(QStringLiteral("Action10"));
  answers->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(answers, &QAction::triggered, this, &TfrmMain::ActionSetAnversExecute);
  // Appended after the nine digit actions, so it has index 9 although its name ends in 10.
  actions_.append(answers);
  for (QAction* action : actions_) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
}

void TfrmMain::FormCreate() {
  testOpen_ = false;
  variantMode_ = false;
  variantNumber_ = 0;
  activated_ = false;
  // The pack comes first: the structure and the options below are looked up through it.
  OpenCoursePack();
  RegisterFlashControl(ProgramFolder() + QStringLiteral("driver\\Flash.ocx"));
  stract_ = std::make_unique<TSkStract>(this, kMainStructure);
  stract_->LoadStructure();
  DropEarlyPage();
  stract_->SetOwnerCallback([this](const RHelpAction& action) { HandleCommand(action); });
  // Needs the loaded structure, and must be settled before the TestObject calls further down,
  // which choose their lookup by it.
  readingOnly_ = !HasTestControls();
  // A course with test controls reads its options in any case; a book does so only when
  // options.txt exists.
  if (!readingOnly_ || PackFileExists(QStringLiteral("options.txt"))) ReadOptions(options_, testConfig_);
  if (TSkHtml* html = Html()) {
    html->SetNoSelect(true);
    connect(html, &THtmlEx::loadProgress, this, &TfrmMain::HtmlLoadProgress);
    // Starting a running timer restarts its delay, so the save waits for a pause in the changes.
    connect(html, &THtmlEx::formChanged, this, [this] {
      if (keepingTest_) changeTimer_.start();
    });
    // A page loaded again has lost what was entered. The answers of the last save are put back,
    // whatever controls the new page reports, and only while the test is open and being kept.
    connect(html, &THtmlEx::reloadedAfterCrash, this, [this] {
      if (testOpen_ && keepingTest_)
        PutPageAnswers([this](const QList<RFormControl>&) { return savedAnswers_; });
    });
  }
  htmlMenu_ = TestObject<TSkPopMenu>(QStringLiteral("menu_html"));
  timerLabel_ = TestObject<TSkLabel>(QStringLiteral("label_timer"));
  UpdateJournalButton();
  SetPrintMode(0);
  stract_->CloseSplash();
  // A book opens on the page its own structure loads; a course with a test on the test's start page.
  if (readingOnly_)
    SetPrintMode(2);
  else
    ShowTestStart();
  // Neither is on screen at start: they are made once the window is painted, or when first needed.
  OnFirstPaint(this, [this] {
    // Both calls are made for their effect alone: the windows are created and the results ignored.
    SoundWindow();
    ProgressWindow();
  });
}

TfrmSound& TfrmMain::SoundWindow() {
  if (!sound_) sound_ = std::make_unique<TfrmSound>(this);
  return *sound_;
}

TfrmProgress* TfrmMain::ProgressWindow() {
  // The window is a child of this one and is held by a QPointer, so the pointer turns null if Qt
  // deletes the child first.
  if (!progress_) progress_ = new TfrmProgress(this);
  return progress_;
}

// Static, because it runs before a window exists. The pack has to be open before the structure
// file can be looked for, and that file is parsed only when it is there.
QWebEnginePage* TfrmMain::StartWebEngineAhead() {
  OpenCoursePack();
  if (!PackFileExists(kMainStructure) || !HoldsWebKind(TPakIniFile(kMainStructure))) return nullptr;
  return StartWebEngineEarly();
}

void TfrmMain::FormDestroy() {
  // The timers stop first, so that no tick tries to save a test while the structure is being
  // destroyed.
  timer_.stop();
  saveTimer_.stop();
  changeTimer_.stop();
  // The interpreters destroy their controls and save what they keep before the pack goes away.
  stract_.reset();
  sound_.reset();
  // Deleting through an empty QPointer does nothing, so a window that was never made needs no
  // test.
  delete progress_.data();
  ClosePack();
}

bool TfrmMain::event(QEvent* event) {
  // Activation arrives each time the window gets the focus back, not just at start, so
  // FormActivate must bear repeated calls.
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return TSkForm::event(event);
}

void TfrmMain::FormActivate() {
  // A position the learner left the window at is kept as it is: shifting it too would move the
  // window further up at every start.
  if (!movedUp_ && !stract_->PositionRestored()) {
    // Happens once per run, guarded by movedUp_: a window at y = 100 goes to 89 and stays there at
    // later activations.
    move(x(), y() - 11);
    movedUp_ = true;
  }
  activated_ = true;
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
  TSkForm::resizeEvent(event);
  FormResize();
}

void TfrmMain::FormResize() {
  // Resizes that arrive before the first activation, or while there is no structure, are ignored.
  if (!activated_ || !stract_) return;
  if (auto* html = qobject_cast<TSkHtml*>(stract_->FindSilently(QStringLiteral("html"), Kind::Html)))
    html->repaint();
}

QObject* TfrmMain::TestObject(const QString& name, Kind kind) const {
  // While readingOnly_ still has its initial false, this takes the GetComponent path;
  // HasTestControls therefore calls FindSilently directly.
  return readingOnly_ ? stract_->FindSilently(name, kind) : stract_->GetComponent(name, kind);
}

bool TfrmMain::HasTestControls() const {
  for (const char* name : {"but_examen", "but_test_go", "but_test_examen", "but_rep_test", "but_no_test",
                           "but_diary", "but_instruction"})
    if (stract_->FindSilently(QLatin1String(name), Kind::SpButton)) return true;
  // Checked apart from the buttons because the lookup also takes the kind, and this one is a
  // label.
  return stract_->FindSilently(QStringLiteral("label_timer"), Kind::Label) != nullptr;
}

TSkHtml* TfrmMain::Html() const { return stract_->Get<TSkHtml>(QStringLiteral("html")); }

// ---- progress window

void TfrmMain::ShowProgress() {
  // Must be noted before the progress window appears, since showing it can take the activation
  // away.
  activeBeforeProgress_ = isActiveWindow();
  ProgressWindow()->ShowProgress();
}

// The keys (Ctrl+O) go to the main window again, as they did before the progress window took them.
void TfrmMain::HideProgress() {
  if (progress_) progress_->HideProgress();
  if (activeBeforeProgress_) activateWindow();
}

void TfrmMain::RefreshProgressMessage() {
  // Uses the pointer, not ProgressWindow(), so that a repaint request never creates the window.
  if (progress_) progress_->RepaintMessage();
}

void TfrmMain::HtmlLoadProgress(int percent) {
  // A page may load before the progress window exists; its percentage is then dropped.
  if (progress_) progress_->SetProgress(percent);
}
