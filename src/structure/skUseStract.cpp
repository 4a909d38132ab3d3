/*
 * Runs the structure of a window: it keeps the objects made for it, finds them by name or action,
 * and carries out action strings. Events of controls arrive through ControlEvent and KeyEvent,
 * those of the window through its hooks, and both end in DoAction, which runs the commands it has
 * handlers for and hands the rest to the owner callback. Several interpreters can use one window
 * in turn, so Activate shows this one's page and binds the hooks to it. Painting is suspended on
 * construction and resumed by WindowSized, once the panels have their sizes.
 */
#include "structure/skUseStract.h"

#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <utility>

#include "platform/Messages.h"
#include "structure/skForm.h"
#include "structure/skSkin.h"
#include "util/uUtils.h"

namespace {

using platform::MessageKind;

const QString kCommandSeparator = QStringLiteral("//");

QString FirstField(const QString& text) { return TextBefore(text, QStringLiteral("*")); }

// Empty parts are skipped, so the ';' that ends each name does not yield an empty name: "a;b;"
// gives two.
QStringList NamesOf(const QString& list) { return list.split(u';', Qt::SkipEmptyParts); }

// Turns the report-errors switch off for one look-up.
class SilentLookUp {
 public:
  // The former setting is remembered rather than assumed to be on, so a silent look-up inside
  // another one leaves errors off until the outer one ends.
  explicit SilentLookUp(TSkStract& stract) : stract_(stract), was_(stract.ReportErrors()) {
    stract_.SetReportErrors(false);
  }
  ~SilentLookUp() { stract_.SetReportErrors(was_); }
  // A copy would set the switch back a second time, at the end of its own life.
  SilentLookUp(const SilentLookUp&) = delete;
  SilentLookUp& operator=(const SilentLookUp&) = delete;

 private:
  TSkStract& stract_;
  bool was_;
};

}  // namespace

TSkStract::TSkStract(TSkForm* window, const QString& structureFileName)
    : skins_(std::make_unique<TSkSkin>(window)), window_(window), fileName_(structureFileName) {
  window_->SuspendPainting();
  window_->StructureFileName = structureFileName;
  // Bound already here so that actions work while the structure is being built. The size hooks
  // wait for Activate.
  BindActionHooks();
}

// The order matters: the position is saved while the window is still shown, then painting stops
// and the window is hidden, so that the objects do not vanish one by one before the user. The last
// line balances the suspension made here.
TSkStract::~TSkStract() {
  ini_.reset();
  if (savePosition_) SavePosition();
  window_->SuspendPainting();
  window_->hide();
  DestroyObjects();
  skins_.reset();
  SaveFavorites();
  window_->ResumePainting();
}

// ---- Object lists ------------------------------------------------------------------------------

void TSkStract::DestroyObjects() {
  // The list is moved to a local first, because each deletion calls Forget, which changes all_ and
  // would upset a loop over it. The guarded pointers turn null when a parent has already deleted
  // its child, and deleting null does nothing.
  const QList<QPointer<QObject>> objects = std::exchange(all_, {});
  for (auto& list : byKind_) list.clear();
  sections_.clear();
  // Newest first: a container goes after what it holds, and whatever went with it is skipped.
  for (auto it = objects.crbegin(); it != objects.crend(); ++it) delete it->data();
}

// The order of registration counts: look-ups return the earliest match and DestroyObjects deletes
// from the newest back, so a container has to be registered before what it holds.
void TSkStract::Register(QObject* object, Kind kind, const QString& section) {
  all_.append(object);
  byKind_[static_cast<size_t>(kind)].append(object);
  sections_.insert(object, section);
  connect(object, &QObject::destroyed, this, &TSkStract::Forget);
}

// Drops a destroyed object from every list (a widget says so before its guards are cleared).
void TSkStract::Forget(QObject* gone) {
  // This map is keyed by the bare address, which a later object could receive, so a stale entry
  // would give that object the wrong section.
  sections_.remove(gone);
  const auto isGone = [gone](const QPointer<QObject>& object) {
    return object.isNull() || object.data() == gone;
  };
  all_.removeIf(isGone);
  for (auto& list : byKind_) list.removeIf(isGone);
}

QString TSkStract::SectionOf(const QObject* object) const { return sections_.value(object); }

// The page belonging to this interpreter, which need not be the active page of the notebook.
QWidget* TSkStract::CurrentPage() const { return window_->Page(pageIndex_); }

// ---- Look-ups ----------------------------------------------------------------------------------

namespace {
// Names are compared without case, and the object registered first wins. Guards that have become
// null are skipped.
QObject* FirstNamed(const QList<QPointer<QObject>>& objects, const QString& name) {
  for (const QPointer<QObject>& object : objects)
    if (object && object->objectName().compare(name, Qt::CaseInsensitive) == 0) return object;
  return nullptr;
}
}  // namespace

// Searches objects of all kinds, but only the first with that name counts: if it is not a widget,
// the control is reported as not found.
QWidget* TSkStract::GetControl(const QString& name) {
  if (auto* control = qobject_cast<QWidget*>(FirstNamed(all_, name))) return control;
  ShowError(QStringLiteral("GetControl. Не найден контрол: ") + name);
  return nullptr;
}

QObject* TSkStract::GetComponent(const QString& name, Kind kind) {
  if (QObject* object = FirstNamed(Objects(kind), name)) return object;
  ReportMissingComponent(name);
  return nullptr;
}

// The chain of openers is the nesting of modal windows: it ends at the main window.
QObject* TSkStract::TargetComponent(const QString& name, Kind kind) {
  // Starts with this interpreter's own objects, so a component here hides one of the same name in
  // an opener. The error comes only after the whole chain has been searched.
  for (const TSkStract* stract = this; stract; stract = stract->opener_)
    if (QObject* object = FirstNamed(stract->Objects(kind), name)) return object;
  ReportMissingComponent(name);
  return nullptr;
}

void TSkStract::ReportMissingComponent(const QString& name) {
  ShowError(QStringLiteral("GetComponent. Не найден контрол: ") + name);
}

// For names that may rightly be absent: returns null without showing a message.
QObject* TSkStract::FindSilently(const QString& name, Kind kind) {
  const SilentLookUp silent(*this);
  return GetComponent(name, kind);
}

// Compares only the part of the action before '*', so a control with the action "open*a.htm" is
// found by "OPEN".
QObject* TSkStract::FindByFirstCommand(Kind kind, const QString& name) const {
  for (const QPointer<QObject>& object : Objects(kind)) {
    const auto* control = dynamic_cast<const ISkControl*>(object.data());
    if (control && FirstField(control->ActionText()).compare(name, Qt::CaseInsensitive) == 0) return object;
  }
  return nullptr;
}

QObject* TSkStract::FindComboByAction(const QString& name) const {
  return FindByFirstCommand(Kind::ComboBox, name);
}

QObject* TSkStract::FindSpeedButtonByAction(const QString& name) const {
  return FindByFirstCommand(Kind::SpButton, name);
}

void TSkStract::ShowError(const QString& text) {
  if (!reportErrors_) return;
  platform::MessageRequest request;
  request.kind = MessageKind::Error;
  request.text = fileName_ + QStringLiteral("\r\n") + text;
  request.yesButtonText = QStringLiteral("Yes");
  platform::ShowMessage(request);
}

// ---- Actions -----------------------------------------------------------------------------------

TSkStract::OpenFileDialogSeam TSkStract::OpenFileDialog([](const QString& filter) {
  // Returns an empty text when the user cancels, and the command then receives that as its
  // parameter.
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(), filter);
});

// A parameter of the form open_file(...) is replaced by the file the user picks; anything else is
// returned unchanged, with its case. "open_file(.txt)" has 15 characters, 10 of them prefix, so 4
// remain and the filter becomes "*.txt".
QString TSkStract::EvaluateParameter(const QString& parameter) {
  static const QString prefix = QStringLiteral("open_file(");
  const QString lower = parameter.toLower();
  if (!lower.startsWith(prefix) || !lower.endsWith(u')')) return parameter;
  const QString pattern = lower.mid(prefix.size(), lower.size() - prefix.size() - 1);
  return OpenFileDialog(u'*' + pattern);
}

void TSkStract::RunAction(const QString& action) {
  RHelpAction record;
  record.action = action;
  DoAction(record);
}

// Runs the commands of the string from left to right. Parameters are evaluated just before their
// own command, so a file dialog appears only when its turn comes, not for commands after a
// failure.
void TSkStract::DoAction(const RHelpAction& action) {
  const TSkCommand commands(action.action);
  for (int i = 0; i < commands.Count(); ++i) {
    const RCommand& command = commands.Command(i);
    if (const CommandHandler* handler = FindCommand(command.name)) {
      try {
        // Only commands run here take their parameters now; the owner resolves its own.
        RCommandCall call{*this, command, EvaluateParameter(command.parameters.value(0)),
                          EvaluateParameter(command.parameters.value(1)), action};
        (*handler)(call);
      } catch (const std::exception& error) {
        // A parameter that is not the number it must be: the rest of the string does not run.
        platform::ShowMessage(MessageKind::Error, QString::fromUtf8(error.what()));
        return;
      }
      continue;
    }
    // "nil" does nothing by design, and without an owner an unknown command is passed over; in
    // both cases the next command still runs.
    if (command.name == u"nil" || !ownerCallback_) continue;
    // The copy keeps the sender while the text is cut down to this command and what follows it. If
    // "b" is unknown in "a//b//c", "a" has run here and the owner receives "b//c". The loop must
    // then stop, or "c" could run twice.
    RHelpAction handed = action;
    handed.action = commands.CommandText(i);
    if (!command.rest.isEmpty()) {
      handed.action += kCommandSeparator;
      handed.action += command.rest;
    }
    ownerCallback_(handed);
    return;
  }
}

void TSkStract::ControlEvent(QObject* sender) {
  auto* control = dynamic_cast<ISkControl*>(sender);
  if (!control) return;
  // A control without a value here has nothing to run for this event.
  if (const std::optional<RHelpAction> action = control->EventAction(*this)) DoAction(*action);
}

// The control chooses the action for the key; an empty text means that the key has none.
void TSkStract::KeyEvent(QObject* sender, int keyCode) {
  auto* control = dynamic_cast<ISkControl*>(sender);
  if (!control) return;
  RHelpAction action;
  action.action = control->KeyAction(*this, keyCode);
  action.sender = sender;
  if (!action.action.isEmpty()) DoAction(action);
}

// ---- Window ------------------------------------------------------------------------------------

void TSkStract::Activate() {
  // The page comes first, so the layout below works on the page being shown. Switching pages need
  // not resize the window, so WindowSized is called by hand, and the buttons are set from the
  // frame's present state.
  window_->SetActivePage(pageIndex_);
  BindActionHooks();
  BindWindowHooks();
  WindowSized(window_->width(), window_->height());
  ShowMaxButtons(window_->IsFrameMaximized());
}

// Lays out the panels for the new size, lets the window paint again, and only then tells the
// structure, so its resize action already sees the final panel sizes.
void TSkStract::WindowSized(int width, int height) {
  for (Kind kind : {Kind::Panel, Kind::ParentPanel}) {
    for (const QPointer<QObject>& object : Objects(kind)) {
      auto* panel = dynamic_cast<ISkPanelSizing*>(object.data());
      if (!panel) continue;
      // The size first, so that the centring uses the panel's new size.
      if (panel->FollowsWindowSize()) panel->ApplyPercentSize();
      if (panel->CenterHorz || panel->CenterVert) panel->ApplyCentering();
    }
  }
  window_->ResumePainting();
  // A window of 800 by 600 runs "resize_form*800*600".
  if (resizeAction_) RunAction(QStringLiteral("resize_form*%1*%2").arg(width).arg(height));
}

// After the user has resized the frame, takes the panels' present sizes as their new percentages,
// so the next layout keeps them.
void TSkStract::FrameResized() {
  window_->SuspendPainting();
  for (const QPointer<QObject>& object : Objects(Kind::ParentPanel)) {
    auto* widget = qobject_cast<QWidget*>(object.data());
    auto* panel = dynamic_cast<ISkPanelSizing*>(object.data());
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (!panel || !parent) continue;
    // A percentage of 0 means the width is not tied to the parent and stays so. Below 100 pixels
    // the integer division would give a divisor of 0. With a parent 805 wide, one percent counts
    // as 8 pixels, and a panel 400 wide gets 50.
    if (panel->WidthPercent != 0 && parent->width() >= 100)
      panel->WidthPercent = widget->width() / (parent->width() / 100);
    if (panel->HeightPercent != 0 && parent->height() >= 100)
      panel->HeightPercent = widget->height() / (parent->height() / 100);
  }
}

void TSkStract::MaximizeChanged() {
  if (window_->MaximizedButtons.isEmpty() || window_->NormalButtons.isEmpty()) return;
  // The window calls this before its state changes, so the state to show is the opposite of the
  // present one.
  ShowMaxButtons(!window_->IsFrameMaximized());
}

// Shows one set of buttons and hides the other. Names without a speed button are passed over
// silently, and a button in both lists follows the second call.
void TSkStract::ShowMaxButtons(bool maximized) {
  const auto show = [this](const QString& names, bool visible) {
    for (const QString& name : NamesOf(names))
      if (auto* button = qobject_cast<QWidget*>(FindSilently(name, Kind::SpButton)))
        button->setVisible(visible);
  };
  show(window_->MaximizedButtons, maximized);
  show(window_->NormalButtons, !maximized);
}

// The hooks reach this interpreter only while it lives.
void TSkStract::BindActionHooks() {
  // Marks this interpreter as the one whose objects the window shows; the last to bind replaces
  // the hooks of the one before.
  window_->Interpreter = this;
  const QPointer<TSkStract> self(this);
  window_->MaximizeRequestHook = [self] {
    if (self) self->MaximizeChanged();
  };
  window_->ActionHook = [self](const RHelpAction& action) {
    if (self) self->DoAction(action);
  };
}

// Kept apart from the action hooks because a layout during construction would meet a half-built
// set of panels; Activate binds these once the page is to be shown.
void TSkStract::BindWindowHooks() {
  const QPointer<TSkStract> self(this);
  window_->SizeHook = [self](int width, int height) {
    if (self) self->WindowSized(width, height);
  };
  window_->FrameResizedHook = [self] {
    if (self) self->FrameResized();
  };
}
