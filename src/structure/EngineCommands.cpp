#include "structure/EngineCommands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <mutex>

#include "platform/DiskNames.h"
#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "structure/KindRegistry.h"
#include "structure/skForm.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"
#include "util/uUtils.h"

namespace {

using platform::MessageKind;

// The folder a program or document is started in: the one that holds it on the disk.
QString FolderOnDisk(const QString& file) {
  const QString found = platform::FindOnDisk(file);
  return found.isEmpty() ? QString() : QFileInfo(found).absolutePath();
}

// Runs the step on every image of the window.
void ForEachScalable(TSkStract& stract, void (ISkScalable::*step)()) {
  for (const QPointer<QObject>& object : stract.Objects(Kind::Image))
    if (auto* scalable = dynamic_cast<ISkScalable*>(object.data())) (scalable->*step)();
}

void FormClose(RCommandCall& call) {
  ForEachScalable(call.stract, &ISkScalable::SuspendScaling);
  TSkForm* window = call.stract.Window();
  if (call.p1.isEmpty()) {
    window->close();
    QCoreApplication::exit(0);
    return;
  }
  const int result = ParseInteger(call.p1);
  window->setProperty("tag", result);
  window->done(result);
}

void FormMaximize(RCommandCall& call) {
  TSkForm* window = call.stract.Window();
  ForEachScalable(call.stract, &ISkScalable::SuspendScaling);
  window->ToggleMaximized();
  ForEachScalable(call.stract, &ISkScalable::ResumeScaling);
  window->update();
}

// Windows that form_show opens from one another, deepest last.
constexpr int kMaxNestedWindows = 16;

// The structure files of the windows form_show is opening or showing, the first window's opener
// first. A window's action runs while it loads, so a file that shows itself (or a chain back to
// it) would otherwise open windows until the stack runs out.
QStringList& OpeningChain() {
  static QStringList chain;
  return chain;
}

// Puts a window on the chain while form_show opens and shows it.
class TOpeningWindow {
 public:
  TOpeningWindow(const QString& opener, const QString& file) : added_(OpeningChain().isEmpty() ? 2 : 1) {
    if (added_ == 2) OpeningChain().append(opener);
    OpeningChain().append(file);
  }
  ~TOpeningWindow() { OpeningChain().resize(OpeningChain().size() - added_); }
  TOpeningWindow(const TOpeningWindow&) = delete;
  TOpeningWindow& operator=(const TOpeningWindow&) = delete;

 private:
  qsizetype added_;
};

// Why the window of this file is not opened from the opener now; empty when it may be.
QString RefusalToOpen(const QString& opener, const QString& file) {
  const QStringList chain = OpeningChain().isEmpty() ? QStringList{opener} : OpeningChain();
  const QString path = (chain + QStringList{file}).join(QStringLiteral(" → "));
  const auto sameFile = [&file](const QString& opening) { return platform::SameFileName(opening, file); };
  if (std::any_of(chain.cbegin(), chain.cend(), sameFile))
    return QStringLiteral("form_show. Окно %1 уже открывается: %2").arg(file, path);
  if (chain.size() > kMaxNestedWindows)
    return QStringLiteral("form_show. Окно %1 не открыто: больше %2 окон открыты одно из другого: %3")
        .arg(file)
        .arg(kMaxNestedWindows)
        .arg(path);
  return {};
}

// The interpreter ends with its window, so its closing steps (saved position) run. A file that
// gives nothing makes no window: a blank frameless window offers nothing to close it by.
void FormShow(RCommandCall& call) {
  if (call.p1.isEmpty()) return;
  const QString refusal = RefusalToOpen(call.stract.FileName(), call.p1);
  if (!refusal.isEmpty()) {
    call.stract.ShowError(refusal);
    return;
  }
  const TOpeningWindow opening(call.stract.FileName(), call.p1);
  QPointer<TfrmFORM> form = new TfrmFORM(call.stract.Window());
  {
    TSkStract structure(form, call.p1);
    structure.SetOpener(&call.stract);
    structure.LoadStructure();
    if (!structure.Ini()->Sections().isEmpty()) {
      structure.Activate();
      form->exec();
    }
  }
  delete form.data();
}

// Screen position and height of the button a menu drops from.
struct RDropPoint {
  int left = 0;
  int top = 0;
  int height = 0;
};

RDropPoint DropPointOf(RCommandCall& call) {
  const RHelpAction& incoming = call.incoming;
  const RDropPoint given{incoming.left, incoming.top, incoming.height};
  if (given.left != 0 || given.top != 0 || given.height != 0 || call.p2.isEmpty()) return given;
  QObject* found = call.stract.FindSilently(call.p2, Kind::Button);
  if (!found) found = call.stract.FindSilently(call.p2, Kind::SpButton);
  auto* button = qobject_cast<QWidget*>(found);
  if (!button) {
    platform::ShowMessage(MessageKind::Plain, QStringLiteral("menu_show. Не найден контрол ") + call.p2);
    return given;
  }
  const QPoint origin = button->mapToGlobal(QPoint(0, 0));
  return {origin.x(), origin.y(), button->height()};
}

void MenuShow(RCommandCall& call) {
  auto* menu = call.stract.Get<TSkPopMenu>(call.p1);
  if (!menu) return;
  call.stract.FillHistoryMenu(menu);
  const RDropPoint point = DropPointOf(call);
  menu->popup(QPoint(point.left, point.top + point.height));
}

// Started without a shell in between: the parameters are split into arguments and never interpreted.
void Run(RCommandCall& call) {
  const QString file = ResolveProgramPath(call.p1);
  if (!platform::ShellExecute(file, call.p2, QStringLiteral("open"), FolderOnDisk(file)))
    platform::ShowMessage(MessageKind::Plain, QStringLiteral("run. Не удалось запустить ") + file);
}

void Visible(RCommandCall& call) {
  if (QWidget* control = call.stract.GetControl(call.p1)) control->setVisible(ParseBool(call.p2, true));
}

void Enabled(RCommandCall& call) {
  if (QWidget* control = call.stract.GetControl(call.p1)) control->setEnabled(ParseBool(call.p2, true));
}

// There is no help viewer with topics: the help file opens in the desktop's viewer for its kind.
void Help(RCommandCall& call) {
  const QString file = ResolveProgramPath(call.p1);
  if (!platform::ShellExecute(file, QString(), QStringLiteral("open"), FolderOnDisk(file)))
    platform::ShowMessage(MessageKind::Plain, QStringLiteral("help. Не удалось открыть ") + file);
}

}  // namespace

void RegisterEngineCommands() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterCommand(QStringLiteral("form_close"), FormClose);
    RegisterCommand(QStringLiteral("form_mini"),
                    [](RCommandCall& call) { call.stract.Window()->MinimizeFrame(); });
    RegisterCommand(QStringLiteral("form_maxi"), FormMaximize);
    RegisterCommand(QStringLiteral("form_show"), FormShow);
    RegisterCommand(QStringLiteral("menu_show"), MenuShow, Registration::New, FirstParameter::ObjectName);
    RegisterCommand(QStringLiteral("menu_del_favore"),
                    [](RCommandCall& call) { call.stract.DeleteFavorite(call.command.parameterText.toString()); });
    RegisterCommand(QStringLiteral("run"), Run);
    RegisterCommand(QStringLiteral("visible"), Visible, Registration::New, FirstParameter::ObjectName);
    RegisterCommand(QStringLiteral("enabled"), Enabled, Registration::New, FirstParameter::ObjectName);
    RegisterCommand(QStringLiteral("help_id"), [](RCommandCall& call) { call.stract.SetHelpId(call.p1); });
    RegisterCommand(QStringLiteral("help"), Help);
    RegisterCommand(QStringLiteral("test"), [](RCommandCall& call) {
      platform::ShowMessage(MessageKind::Plain, call.p1 + u'*' + call.p2);
    });
  });
}
