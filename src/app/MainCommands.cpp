// The main window's application commands, its keyboard actions, printing and the hand-over to the
// program that started it.
#include "app/uMain.h"
#include "controls/skEditBox.h"
#include "controls/skSpeedButton.h"
#include "html/skHTML.h"
#include "platform/Messages.h"
#include "printing/HtmlPrinting.h"
#include "search/CourseSearch.h"
#include "structure/CommandTable.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"
#include "windows/SearchWindow.h"

namespace {

// Also what goto falls back on for a parameter it does not handle.
void ShowCommandName(const ROwnerCommand& command) {
  platform::ShowMessage(platform::MessageKind::Plain, command.name);
}

// ShowTestStart gives up an open test together with its save, so this does not return to a test
// under way.
void ShowTestPageAgain(TfrmMain& window) {
  window.Structure().Activate();
  window.ShowTestStart();
}

// Unknown commands show their name; parameters are resolved like the engine's own.
const TCommandTable<TfrmMain>& ApplicationCommands() {
  // Built at the first call and then shared by CommandNames and HandleCommand. The handlers
  // capture nothing and get the window as an argument, so the table holds no pointer to a window.
  static const TCommandTable<TfrmMain> commands(
      UnknownCommand::ShowName,
      {
          {QStringLiteral("resize_form"),
           [](TfrmMain& w) {
             // The cast gives null for a missing object or one of another class, and the command
             // then does nothing.
             QObject* html = w.Structure().FindSilently(QStringLiteral("html"), Kind::Html);
             if (auto* view = qobject_cast<TSkHtml*>(html)) view->repaint();
           }},
          {QStringLiteral("go_examen"), [](TfrmMain& w) { w.BuildTest(); }},
          {QStringLiteral("test_rep"), [](TfrmMain& w) { w.BuildTest(); }},
          {QStringLiteral("act_instruction"), [](TfrmMain& w) { w.ShowTestStart(); }},
          {QStringLiteral("test_go"), [](TfrmMain& w) { w.ShowTestStart(); }},
          {QStringLiteral("show_test"), ShowTestPageAgain},
          {QStringLiteral("goto"),
           [](TfrmMain& w, const ROwnerCommand& c) {
             // The parameter is compared as text, so only exactly "2" leads to the test page; "1"
             // or an empty parameter shows the command's name.
             if (c.p1 == QLatin1String("2"))
               ShowTestPageAgain(w);
             else
               ShowCommandName(c);
           }},
          {QStringLiteral("test_examen"), [](TfrmMain& w) { w.CheckAnswers(); }},
          {QStringLiteral("play"), [](TfrmMain& w, const ROwnerCommand& c) { w.PlaySound(c.p1); }},
          {QStringLiteral("read"), [](TfrmMain& w, const ROwnerCommand& c) { w.ShowReadingWindow(c.p1); }},
          {QStringLiteral("go_diary"), [](TfrmMain& w) { w.ShowJournal(); }},
          {QStringLiteral("clear_diary"), [](TfrmMain& w) { w.ClearJournal(); }},
          {QStringLiteral("print"), [](TfrmMain& w) { w.PrintPage(); }},
          {QStringLiteral("show_main"), [](TfrmMain& w) { w.ShowMain(); }},
          {QStringLiteral("search_show"),
           [](TfrmMain& w, const ROwnerCommand& c) { w.ShowSearchWindow(c.p1, !c.p1.isEmpty()); }},
          {QStringLiteral("search_run"), [](TfrmMain& w, const ROwnerCommand& c) { w.ShowSearchWindow(c.p1, true); }},
      },
      OwnerParameters::Evaluated);
  return commands;
}

}  // namespace

// search_show asks for a run only when it brings a text, while search_run asks for one even with
// an empty text.
void TfrmMain::ShowSearchWindow(const QString& text, bool run) {
  // Both objects are made at the first search and kept for later ones. The search must come first,
  // because the window's constructor is given a reference to it.
  if (!search_) search_ = std::make_unique<TCourseSearch>();
  if (!searchWindow_) searchWindow_ = std::make_unique<TfrmSearch>(*search_, Structure(), this);
  search_->Start();
  // With no text and no run asked for, ShowText is skipped, so reopening the window passes it no
  // empty text.
  if (!text.isEmpty() || run) searchWindow_->ShowText(text, run);
  searchWindow_->show();
  searchWindow_->raise();
  searchWindow_->activateWindow();
  if (searchWindow_->Edit) searchWindow_->Edit->setFocus();
}

QStringList TfrmMain::CommandNames() { return ApplicationCommands().Names(); }

// Only the first command runs; the rest of the string is never run.
void TfrmMain::HandleCommand(const RHelpAction& action) { ApplicationCommands().Run(*this, action); }

// Both fields must be set before BuildTest, which reads them and then clears variantMode_. With
// tag 3 this test is built with variant number 3, and the next one started by go_examen gets 0
// again.
void TfrmMain::ActionVariantExecute(int tag) {
  variantMode_ = true;
  variantNumber_ = tag;
  BuildTest();
}

// Does nothing unless a test is open, as FillRightAnswers checks that itself.
void TfrmMain::ActionSetAnversExecute() { FillRightAnswers(); }

// Mode 0 disables but_print and any other value enables it. The mode is stored even when the
// button does not exist, since PrintPage goes by the stored value.
void TfrmMain::SetPrintMode(int mode) {
  printMode_ = mode;
  if (auto* print = TestObject<TSkSpeedButton>(QStringLiteral("but_print"))) print->setEnabled(mode != 0);
}

// The print command calls this whatever state but_print is in, so the mode is checked here too.
// The start page and the journal set mode 2; a finished check sets 0, and printing its report is
// refused.
void TfrmMain::PrintPage() {
  if (printMode_ != 2) return;
  if (TSkHtml* html = Html()) PreviewHtml(this, html);
}

// The placement is read and handed over while the window is still open; closing comes last.
void TfrmMain::ShowMain() {
  // A missing return program is the shell's to refuse; the window closes all the same.
  TSkForm::ShellOpen(returnProgram_, WindowPlacementText(IsFrameMaximized(), geometry()),
                     QStringLiteral("open"));
  close();
}
