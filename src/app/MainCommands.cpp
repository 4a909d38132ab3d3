// The main window's application commands, its keyboard actions, printing and the hand-over to the
// program that started it.
#include <QHash>
#include <functional>

#include "platform/Messages.h"
#include "html/skHTML.h"
#include "controls/skSpeedButton.h"
#include "structure/skUseStract.h"
#include "printing/HtmlPrinting.h"
#include "app/uMain.h"
#include "util/uUtils.h"

namespace {

struct RCommandArguments {
  QString name;
  QString p1;
  QString p2;
};

using TApplicationCommand = std::function<void(TfrmMain& window, const RCommandArguments& arguments)>;

void ShowCommandName(const RCommandArguments& arguments) {
  platform::ShowMessage(platform::MessageKind::Plain, arguments.name);
}

void ShowTestPageAgain(TfrmMain& window) {
  window.Structure().Activate();
  window.ShowTestStart();
}

const QHash<QString, TApplicationCommand>& ApplicationCommands() {
  static const QHash<QString, TApplicationCommand> commands{
      {QStringLiteral("resize_form"),
       [](TfrmMain& w, const RCommandArguments&) {
         if (auto* html = qobject_cast<TSkHtml*>(w.Structure().FindSilently(QStringLiteral("html"), Kind::Html)))
           html->repaint();
       }},
      {QStringLiteral("go_examen"), [](TfrmMain& w, const RCommandArguments&) { w.BuildTest(); }},
      {QStringLiteral("test_rep"), [](TfrmMain& w, const RCommandArguments&) { w.BuildTest(); }},
      {QStringLiteral("act_instruction"), [](TfrmMain& w, const RCommandArguments&) { w.ShowTestStart(); }},
      {QStringLiteral("test_go"), [](TfrmMain& w, const RCommandArguments&) { w.ShowTestStart(); }},
      {QStringLiteral("show_test"), [](TfrmMain& w, const RCommandArguments&) { ShowTestPageAgain(w); }},
      {QStringLiteral("goto"),
       [](TfrmMain& w, const RCommandArguments& a) {
         if (a.p1 == QLatin1String("2"))
           ShowTestPageAgain(w);
         else
           ShowCommandName(a);
       }},
      {QStringLiteral("test_examen"), [](TfrmMain& w, const RCommandArguments&) { w.CheckAnswers(); }},
      {QStringLiteral("play"), [](TfrmMain& w, const RCommandArguments& a) { w.PlaySound(a.p1); }},
      {QStringLiteral("read"), [](TfrmMain& w, const RCommandArguments& a) { w.ShowReadingWindow(a.p1); }},
      {QStringLiteral("go_diary"), [](TfrmMain& w, const RCommandArguments&) { w.ShowJournal(); }},
      {QStringLiteral("clear_diary"), [](TfrmMain& w, const RCommandArguments&) { w.ClearJournal(); }},
      {QStringLiteral("print"), [](TfrmMain& w, const RCommandArguments&) { w.PrintPage(); }},
      {QStringLiteral("show_main"), [](TfrmMain& w, const RCommandArguments&) { w.ShowMain(); }},
  };
  return commands;
}

}  // namespace

// Only the first command runs; the rest of the string is never run.
void TfrmMain::HandleCommand(const RHelpAction& action) {
  const TSkCommand commands(action.action);
  if (commands.Count() == 0) return;
  const RCommand& command = commands.Command(0);
  const RCommandArguments arguments{command.name, TSkStract::EvaluateParameter(command.parameters.value(0)),
                                    TSkStract::EvaluateParameter(command.parameters.value(1))};
  const auto found = ApplicationCommands().constFind(command.name);
  if (found == ApplicationCommands().constEnd())
    ShowCommandName(arguments);
  else
    (*found)(*this, arguments);
}

void TfrmMain::ActionVariantExecute(int tag) {
  variantMode_ = true;
  variantNumber_ = tag;
  BuildTest();
}

void TfrmMain::ActionSetAnversExecute() { FillRightAnswers(); }

void TfrmMain::SetPrintMode(int mode) {
  printMode_ = mode;
  if (auto* print = stract_->Get<TSkSpeedButton>(QStringLiteral("but_print"))) print->setEnabled(mode != 0);
}

void TfrmMain::PrintPage() {
  if (printMode_ != 2) return;
  if (TSkHtml* html = Html()) PreviewHtml(this, html);
}

void TfrmMain::ShowMain() {
  // A missing return program is the shell's to refuse; the window closes all the same.
  TSkForm::shellOpenHook(returnProgram_, WindowPlacementText(IsFrameMaximized(), geometry()), QStringLiteral("open"));
  close();
}
