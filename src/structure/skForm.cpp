/*
 * Runs a frameless dialog that draws its border and caption through a TSkFrame and keeps its pages
 * in a notebook made on first need. Frame options, maximizing and resizing all lead to
 * SyncClientGeometry, which fits the frame first and then lays the pages into the client area it
 * leaves. An application-wide event filter sees presses before the controls do: keys go to the hot
 * keys and built-in shortcuts, and a press on bare page starts a move. Action, size and maximize
 * hooks may be left unset.
 */
#include "structure/skForm.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>

#include "platform/DiskNames.h"
#include "platform/Drives.h"
#include "platform/Messages.h"
#include "structure/SkinnedFrame.h"
#include "structure/skPopMenu.h"
#include "util/uUtils.h"

namespace {

constexpr int kEffectMilliseconds = 500;
const Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

// How far a slide effect starts from the window's place; null for names that are no slide.
QPoint SlideOffset(const QString& effect, const QSize& size) {
  // The window starts a quarter of its size away: at 800 pixels wide, slide_left begins 200 pixels
  // to the left of its place.
  if (effect == QLatin1String("slide_left")) return {-size.width() / 4, 0};
  if (effect == QLatin1String("slide_right")) return {size.width() / 4, 0};
  if (effect == QLatin1String("slide_top")) return {0, -size.height() / 4};
  if (effect == QLatin1String("slide_bottom")) return {0, size.height() / 4};
  return {};
}

}  // namespace

TSkForm::ShellOpenSeam TSkForm::ShellOpen(OpenWithShell);
TSkForm::EndInstanceSeam TSkForm::EndInstance([] { QCoreApplication::exit(0); });
QString TSkForm::RestartParameters;

TSkForm::TSkForm(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
  // The frame has to exist before any setter runs, since FrameChanged and SyncClientGeometry use
  // it unchecked.
  frame_ = new TSkFrame(this, *this);
  MakeDefaultSystemMenu();
  systemMenu_ = defaultSystemMenu_.get();
  // Key preview and drags by the page: the window sees its controls' events first.
  qApp->installEventFilter(this);
  SyncClientGeometry();
}

// The filter comes off before the members are destroyed, so no event is handled by a
// half-dismantled form.
TSkForm::~TSkForm() { qApp->removeEventFilter(this); }

// ---- page notebook

QWidget* TSkForm::MakePage(const QString& name) {
  auto* page = new QWidget(notebook_);
  page->setObjectName(name);
  return page;
}

QStackedWidget* TSkForm::EnsureNotebook() {
  // Callers may ask repeatedly; the notebook and its "Default" page are made once.
  if (notebook_) return notebook_;
  notebook_ = new QStackedWidget(this);
  notebook_->setObjectName(QStringLiteral("notebook"));
  notebook_->addWidget(MakePage(QStringLiteral("Default")));
  notebook_->show();
  SyncClientGeometry();
  return notebook_;
}

int TSkForm::AddPage(const QString& name) {
  EnsureNotebook();
  const int index = notebook_->addWidget(MakePage(name));
  // The new page becomes the active one, so hot keys registered next belong to it.
  notebook_->setCurrentIndex(index);
  SyncClientGeometry();
  return index;
}

int TSkForm::ActivePageIndex() const { return notebook_ ? notebook_->currentIndex() : -1; }

void TSkForm::SetActivePage(int index) {
  if (notebook_) notebook_->setCurrentIndex(index);
}

QWidget* TSkForm::Page(int index) const { return notebook_ ? notebook_->widget(index) : nullptr; }

bool TSkForm::IsPage(const QObject* object) const {
  const auto* widget = qobject_cast<const QWidget*>(object);
  return notebook_ && widget && widget->parentWidget() == notebook_ && notebook_->indexOf(widget) >= 0;
}

// Ties the key to the page active at this moment, or to -1 while there is no notebook, so the page
// must be added first.
void TSkForm::RegisterHotKey(const QString& hotKeyText) { hotKeys_.Add(hotKeyText, ActivePageIndex()); }

// ---- frame

void TSkForm::FrameChanged() {
  frame_->UpdateBorderIcons();
  SyncClientGeometry();
}

void TSkForm::SetSizeable(bool on) {
  sizeable_ = on;
  maximizeIcon_ = on;
  FrameChanged();
}

void TSkForm::SetDialog(bool on) {
  // Shares sizeable_ and maximizeIcon_ with SetSizeable, and the later call wins. SetDialog(true)
  // followed by SetSizeable(true) brings back sizing and the maximize icon, but the minimize icon
  // stays off and EscCloses on.
  sizeable_ = !on;
  maximizeIcon_ = !on;
  minimizeIcon_ = !on;
  EscCloses = on;
  FrameChanged();
}

void TSkForm::SetHelpButton(bool on) {
  helpButton_ = on;
  FrameChanged();
}

void TSkForm::SetHideCaption(bool on) {
  frame_->SetCaptionHidden(on);
  FrameChanged();
}

void TSkForm::SetMinimumFrameSize(int width, int height) { setMinimumSize(width, height); }

bool TSkForm::IsFrameMaximized() const { return maximized_; }

// Maximizing is ours, not the window manager's: a frameless window is maximized the same way on
// every desktop, also where no window manager runs.
void TSkForm::ToggleMaximized() {
  // The hook runs before anything changes, so it still sees the old state and geometry.
  if (MaximizeRequestHook) MaximizeRequestHook();
  if (maximized_) {
    maximized_ = false;
    setGeometry(normalGeometry_);
  } else {
    // The geometry is saved before it is replaced, and the flag is set before setGeometry because
    // the resize it causes lays out the client area by the current state.
    normalGeometry_ = geometry();
    maximized_ = true;
    setGeometry(screen()->availableGeometry());
  }
  FrameChanged();
}

void TSkForm::MinimizeFrame() { showMinimized(); }

void TSkForm::RestoreFrame() {
  // A window minimized while maximized returns maximized; a second call then takes it back to its
  // normal size.
  if (isMinimized())
    showNormal();
  else if (maximized_)
    ToggleMaximized();
}

void TSkForm::SuspendPainting() {
  // Suspensions nest: after two calls, the first ResumePainting leaves updates off and the second
  // turns them on.
  if (paintSuspended_++ == 0) setUpdatesEnabled(false);
}

void TSkForm::ResumePainting() {
  // A surplus resume is ignored, so the counter cannot fall below zero and upset the next
  // suspension.
  if (paintSuspended_ == 0) return;
  if (--paintSuspended_ == 0) setUpdatesEnabled(true);
}

QWidget* TSkForm::CaptionBar() const { return frame_->CaptionBar(); }

QSize TSkForm::ClientSize() const { return frame_->ClientRect().size(); }

void TSkForm::SyncClientGeometry() {
  frame_->FitToWindow();
  if (!notebook_) return;
  notebook_->setGeometry(frame_->ClientRect());
  // The stacked layout sizes just the current page. Sizing the others here gives hidden pages
  // their final size before they are first shown.
  for (int i = 0; i < notebook_->count(); ++i) notebook_->widget(i)->setGeometry(notebook_->contentsRect());
}

// ---- skin and system menu

void TSkForm::SetThemeSheet(const QString& qss) {
  setStyleSheet(qss);
  frame_->ensurePolished();  // takes the sheet's frame sizes now, not at the first show
  FrameChanged();
}

void TSkForm::SetFrameThemeObject(const QString& name) {
  frame_->SetThemeObject(name);
  FrameChanged();
}

void TSkForm::SetSystemMenu(TSkPopMenu* menu) { systemMenu_ = menu ? menu : defaultSystemMenu_.get(); }

TSkPopMenu* TSkForm::SystemMenu() const {
  // A null systemMenu_ falls back to the default menu, so ShowSystemMenu can use the result
  // without a check.
  return systemMenu_ ? systemMenu_.data() : defaultSystemMenu_.get();
}

void TSkForm::ShowSystemMenu(const QPoint& globalPos) { SystemMenu()->popup(globalPos); }

void TSkForm::MakeDefaultSystemMenu() {
  defaultSystemMenu_ = std::make_unique<TSkPopMenu>(this);
  const auto add = [this](const QString& caption, auto run) {
    connect(defaultSystemMenu_->AddItem(caption, {}, {}), &QAction::triggered, this, run);
  };
  // The order is fixed: UpdateDefaultSystemMenu addresses these items by position, 0 to restore, 1
  // to minimize and 2 to maximize.
  add(QStringLiteral("Восстановить"), &TSkForm::RestoreFrame);
  add(QStringLiteral("Свернуть"), &TSkForm::MinimizeFrame);
  add(QStringLiteral("Развернуть"), &TSkForm::ToggleMaximized);
  add(QStringLiteral("Закрыть"), &TSkForm::close);
  connect(defaultSystemMenu_.get(), &QMenu::aboutToShow, this, &TSkForm::UpdateDefaultSystemMenu);
}

void TSkForm::UpdateDefaultSystemMenu() {
  // Worked out each time the menu is about to show, so changes of state or icons need not touch
  // the menu.
  defaultSystemMenu_->ItemAt(0)->setEnabled(maximized_ || isMinimized());
  defaultSystemMenu_->ItemAt(1)->setEnabled(minimizeIcon_);
  defaultSystemMenu_->ItemAt(2)->setEnabled(maximizeIcon_ && !maximized_);
}

// ---- showing

void TSkForm::CentreOnScreen() {
  QScreen* target = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!target) return;
  const QRect area = target->availableGeometry();
  // With 1920 pixels available and a width of 800, the window starts 560 from the left of the
  // area. One larger than the area starts at its top left corner instead of beyond it. The move
  // also sets WA_Moved, so a later show does not centre again.
  move(area.x() + std::max(0, (area.width() - width()) / 2),
       area.y() + std::max(0, (area.height() - height()) / 2));
}

void TSkForm::setVisible(bool visible) {
  // The window opens centred on the screen unless its bounds were set.
  if (visible && !isVisible() && !testAttribute(Qt::WA_Moved)) CentreOnScreen();
  QDialog::setVisible(visible);
}

int TSkForm::exec() {
  // An unattended run must not wait for a user, so the modal loop is skipped and the dialog ends
  // as rejected.
  if (!platform::Unattended()) return QDialog::exec();
  // A window shown before it was made modal was reported and is being closed already.
  if (!isVisible()) platform::ReportModalWindowClosed(*this);
  done(Rejected);
  return Rejected;
}

void TSkForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows come from the window system, for instance after minimizing, and do not
  // replay the effect.
  if (!event->spontaneous()) ShowEffect();
}

void TSkForm::Animate(const QByteArray& property, const QVariant& start, const QVariant& end) {
  auto* animation = new QPropertyAnimation(this, property, this);
  animation->setDuration(kEffectMilliseconds);
  animation->setStartValue(start);
  animation->setEndValue(end);
  animation->setEasingCurve(QEasingCurve::OutCubic);
  // Puts the window at its starting value at once, so it does not appear at the end value first.
  setProperty(property.constData(), start);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TSkForm::ShowEffect() {
  const QString kind = Effect.trimmed().toLower();
  if (kind.isEmpty()) return;
  if (kind == QLatin1String("fade")) {
    Animate("windowOpacity", 0.0, 1.0);
    return;
  }
  const QPoint offset = SlideOffset(kind, size());
  // An unknown effect name gives a null offset, and the window simply appears in place.
  if (!offset.isNull()) Animate("pos", pos() + offset, pos());
}

void TSkForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Before the pages follow, so the interpreter still sees the sizes the user left.
  if (FrameResizedHook) FrameResizedHook();
  SyncClientGeometry();
  if (SizeHook) {
    // The hook gets the client size without border and caption, measured after the frame has been
    // refitted.
    const QSize client = ClientSize();
    SizeHook(client.width(), client.height());
  }
}

// ---- mouse

void TSkForm::DragMouseDown(Qt::MouseButton button) {
  if (IsFrameMaximized() || !Moving || button != Qt::LeftButton) return;
  // NotePress stores the position before the pressed widget receives the event, so a call made
  // from that widget's own handler starts from the current press.
  frame_->BeginMove(lastPressGlobal_);
}

void TSkForm::NotePress(QObject* watched, const QMouseEvent* event) {
  const auto* widget = qobject_cast<const QWidget*>(watched);
  // The filter sits on the application and sees the presses of other windows as well; those must
  // not move this one.
  if (!widget || widget->window() != this) return;
  lastPressGlobal_ = event->globalPosition().toPoint();
  // The press reaches the page again when a control under it leaves it; only a press on the page
  // itself is the page's.
  if (IsPage(widget) && !widget->childAt(event->position().toPoint())) DragMouseDown(event->button());
}

void TSkForm::FrameMetricsChanged(const TSkFrame& frame) {
  // Ignores reports from any frame other than this window's own.
  if (&frame == frame_) SyncClientGeometry();
}

void TSkForm::HelpButtonPressed() {
  if (!ActionHook) return;
  RHelpAction action;
  action.action = HelpAction;
  const QPoint cursor = QCursor::pos();
  action.left = cursor.x();
  action.top = cursor.y();
  // Processing events can destroy the window or clear the hook, so both are checked again before
  // the call.
  QPointer<TSkForm> self(this);
  QCoreApplication::processEvents();
  if (self && ActionHook) ActionHook(action);
}

// ---- keyboard

void TSkForm::OpenStructureForEditing() {
  const QString path = platform::FindOnDisk(ResolveProgramPath(StructureFileName));
  if (path.isEmpty()) {
    platform::ShowMessage(platform::MessageKind::Information,
                          QStringLiteral("Файл структуры %1 хранится в пакете содержимого "
                                         "и не может быть открыт для правки.")
                              .arg(StructureFileName));
    return;
  }
  ShellOpen(path, QString(), QStringLiteral("open"));
}

// True means the key is used up. A matching hot key does not end the handling: one set on Escape
// runs its action and the window then still closes if EscCloses is on.
bool TSkForm::FormKeyDown(int qtKey, Qt::KeyboardModifiers modifiers) {
  bool used = false;
  const int hit = hotKeys_.Match(ShortCutOfKeyPress(qtKey, modifiers), ActivePageIndex());
  if (hit >= 0 && ActionHook) {
    QPointer<TSkForm> self(this);
    RHelpAction action;
    action.action = hotKeys_.ActionOf(hit);
    ActionHook(action);
    // The action may have destroyed the form; no member may be touched after that.
    if (!self) return true;
    used = true;
  }
  // The keypad flag is dropped so that it cannot spoil the exact comparison with Ctrl+Alt.
  const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
  if (qtKey == Qt::Key_Escape && EscCloses) {
    close();
    return true;
  }
  if (qtKey == Qt::Key_Q && held == kCtrlAlt) {
    // The new copy is started before this one is told to end. By default EndInstance merely asks
    // the event loop to stop, so the function goes on and has to return.
    ShellOpen(QCoreApplication::applicationFilePath(), RestartParameters, QStringLiteral("open"));
    EndInstance();
    return true;
  }
  if (qtKey == Qt::Key_E && held == kCtrlAlt && ProgramDriveKind() != platform::kDriveCdRom) {
    OpenStructureForEditing();
    return true;
  }
  return used;
}

bool TSkForm::PreviewKey(QObject* watched, const QKeyEvent* event) {
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (!widget || widget->window() != this) return false;
  // A control that claims Escape, itself or through a parent, gets it before hot keys and
  // EscCloses are considered.
  if (event->key() == Qt::Key_Escape && EscapeOwnedBelow(widget)) return false;
  // An unused key travels on to the parents of its control and passes here again, harmlessly:
  // a key that does nothing does nothing twice.
  if (FormKeyDown(event->key(), event->modifiers())) return true;
  if (event->key() == Qt::Key_Space && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
    // Opens the menu at the bottom left corner of the caption bar.
    ShowSystemMenu(CaptionBar()->mapToGlobal(QPoint(0, CaptionBar()->height())));
    return true;
  }
  return false;
}

bool TSkForm::EscapeOwnedBelow(const QWidget* widget) const {
  // Stops short of the form, so the property set on the window itself has no effect.
  for (; widget && widget != this; widget = widget->parentWidget())
    if (widget->property(kOwnsEscapeProperty).toBool()) return true;
  return false;
}

void TSkForm::keyPressEvent(QKeyEvent* event) {
  // Not the dialog's own keys: Esc closes only with esc_close, Enter presses no default button.
  QWidget::keyPressEvent(event);
}

bool TSkForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // A true result keeps the key from the control. Mouse presses are just noted and pass on.
      return PreviewKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
      NotePress(watched, static_cast<QMouseEvent*>(event));
      return false;
    default:
      return false;
  }
}
