// The keys the engine applies itself: the common keys of every object, the form's keys, the keys
// and item lists of menus and hot-key sections, and the splash window of the form key splash.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QToolTip>
#include <array>
#include <map>
#include <optional>

#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "structure/AnchorLayout.h"
#include "structure/Cursors.h"
#include "structure/KeyErrors.h"
#include "structure/skForm.h"
#include "structure/skHotKey.h"
#include "structure/skPopMenu.h"
#include "structure/skSkin.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

// Numbers -1 to -22 have a shape, and several share one: -5 and -22 both give SizeAllCursor. Any
// other number, 0 included, gives nullopt, which CursorKey turns into unsetCursor.
std::optional<Qt::CursorShape> CursorShapeOf(int number) {
  static const std::map<int, Qt::CursorShape> shapes{
      {-1, Qt::BlankCursor},      {-2, Qt::ArrowCursor},      {-3, Qt::CrossCursor},
      {-4, Qt::IBeamCursor},      {-5, Qt::SizeAllCursor},    {-6, Qt::SizeBDiagCursor},
      {-7, Qt::SizeVerCursor},    {-8, Qt::SizeFDiagCursor},  {-9, Qt::SizeHorCursor},
      {-10, Qt::UpArrowCursor},   {-11, Qt::WaitCursor},      {-12, Qt::DragMoveCursor},
      {-13, Qt::ForbiddenCursor}, {-14, Qt::SplitHCursor},    {-15, Qt::SplitVCursor},
      {-16, Qt::DragCopyCursor},  {-17, Qt::BusyCursor},      {-18, Qt::ForbiddenCursor},
      {-19, Qt::BusyCursor},      {-20, Qt::WhatsThisCursor}, {-21, Qt::PointingHandCursor},
      {-22, Qt::SizeAllCursor}};
  const auto it = shapes.find(number);
  return it == shapes.end() ? std::nullopt : std::optional(it->second);
}

// The interpreter's own cursors are asked for first, so a number that IsSkCursor accepts never
// reaches the table of Qt shapes. Unsetting lets the control show its parent's cursor again.
void CursorKey(QWidget& control, TSkStract&, const QString& value) {
  const int number = CursorNumberOf(value);
  if (IsSkCursor(number)) {
    control.setCursor(SkCursor(number));
  } else if (const auto shape = CursorShapeOf(number)) {
    control.setCursor(*shape);
  } else {
    control.unsetCursor();  // crDefault, and numbers the table does not hold
  }
}

// Width or height: a kind may take the text itself (percent sizes); otherwise it is pixels.
template <bool width>
void SizeKey(QWidget& control, TSkStract&, const QString& value) {
  // A cast across to an interface that QWidget does not know; it gives null for a control without
  // ISkControl, and the value is then read as pixels.
  auto* skControl = dynamic_cast<ISkControl*>(&control);
  if (skControl && skControl->ApplySizeText(width, value)) return;
  const int pixels = ParseCoordinate(value);
  if (width)
    control.resize(pixels, control.height());
  else
    control.resize(control.width(), pixels);
}

// The keys a window leaves to its owner: it is shown by whoever opens it and placed on the screen.
template <KeyHandler<QWidget> apply>
void ChildOnly(QWidget& control, TSkStract& stract, const QString& value) {
  // Tested when the key is applied. For a window the value is not even parsed, so a bad one in
  // visible, align or anchor cannot end the load there.
  if (!control.isWindow()) apply(control, stract, value);
}

void VisibleKey(QWidget& control, TSkStract&, const QString& value) {
  control.setVisible(ParseBool(value, true));
}
void AlignKey(QWidget& control, TSkStract&, const QString& value) { SetAlign(&control, ParseAlign(value)); }
void AnchorKey(QWidget& control, TSkStract&, const QString& value) { ApplyAnchorValue(&control, value); }

// Built once, on the first call. The hash has no order of its own: keys run in the order of the
// list given to ApplyTableKeys. Each of top, left, width and height reads the other half of the
// geometry from the control, so they may come in either order.
const KeyTable<QWidget>& CommonKeys() {
  static const KeyTable<QWidget> keys{
      {QStringLiteral("top"),
       [](QWidget& c, TSkStract&, const QString& v) { c.move(c.x(), ParseCoordinate(v)); }},
      {QStringLiteral("left"),
       [](QWidget& c, TSkStract&, const QString& v) { c.move(ParseCoordinate(v), c.y()); }},
      {QStringLiteral("width"), SizeKey<true>},
      {QStringLiteral("height"), SizeKey<false>},
      {QStringLiteral("enabled"),
       [](QWidget& c, TSkStract&, const QString& v) { c.setEnabled(ParseBool(v, true)); }},
      {QStringLiteral("cursor"), CursorKey},
      {QStringLiteral("visible"), ChildOnly<VisibleKey>},
      {QStringLiteral("align"), ChildOnly<AlignKey>},
      {QStringLiteral("anchor"), ChildOnly<AnchorKey>},
  };
  return keys;
}

// Tooltips have a palette of their own beside the application's, so the role is set in both. Each
// palette is copied, changed and set back, which keeps its other colours. The change reaches the
// whole program, not just one window.
void SetToolTipColour(QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = QApplication::palette();
  palette.setColor(role, colour);
  QApplication::setPalette(palette);
  QPalette tips = QToolTip::palette();
  tips.setColor(role, colour);
  QToolTip::setPalette(tips);
}

// The role is a template parameter because a KeyHandler is a plain function pointer and cannot
// carry a captured value.
template <QPalette::ColorRole role>
void ToolTipColourKey(TSkForm&, TSkStract&, const QString& value) {
  SetToolTipColour(role, ParseColor(value));
}

// The speed buttons shown while the window is maximized, then those shown while it is not.
void MaximizeButtonsKey(TSkForm& window, TSkStract&, const QString& value) {
  // The value "a*b" adds "a;" to the maximized list and "b;" to the normal one. The lists are
  // appended to, so a repeated key adds buttons instead of replacing them.
  QString rest = value;
  window.MaximizedButtons += CutBefore(rest, QStringLiteral("*")) + u';';
  window.NormalButtons += CutBefore(rest, QStringLiteral("*")) + u';';
}

// The icon is set for the whole application. If the bytes are no picture, the error is shown with
// the resolved path and the previous icon stays.
void IconKey(TSkForm&, TSkStract& stract, const QString& value) {
  const QString path = ResolveProgramPath(value);
  QPixmap icon;
  if (icon.loadFromData(ReadPackBytes(path).Borrowed()))
    QApplication::setWindowIcon(QIcon(icon));
  else
    stract.ShowError(QStringLiteral("Не удалось загрузить значок ") + path);
}

// Applies the keys the table lists, in the order given; a value it cannot use ends the load.
template <class T, class Keys>
void ApplyTableKeys(const KeyTable<T>& table, T& target, TSkStract& stract, const QString& section,
                    const Keys& keys) {
  // Each key gets its own guard, so the KeyError names the very key that failed; the keys before
  // it stay applied and those after it are not run. Names the table does not list are passed over,
  // so a section's full list can be given to a table that knows only part of it.
  for (const auto& key : keys)
    Guarded(section, key.name, [&] { RunKey(table, target, stract, key.name, key.value); });
}

// The flag to raise is chosen at compile time. The history keys share one HistoryTarget: with
// several in a section their flags add up, but the last value is the target for all of them.
template <bool TSkPopMenu::*flag>
void HistoryKey(TSkPopMenu& menu, TSkStract&, const QString& value) {
  menu.HistoryTarget = value;
  menu.*flag = true;
}

}  // namespace

// ---- Common keys -------------------------------------------------------------------------------

QStringList TSkStract::CommonKeyNames() { return CommonKeys().keys(); }

// The list is applied backwards, so of two equal names the first one written wins: width=100
// followed by width=200 sets 200, then 100. Form and menu keys run forwards instead.
void TSkStract::ApplyCommonKeys(QWidget* control, const QString& name, const KeyList& keys) {
  // Reverse iterators rather than a reversed view: clang's ranges reject QList's iterators.
  ApplyTableKeys(CommonKeys(), *control, *this, name, KeyList(keys.crbegin(), keys.crend()));
  // A size or place given after the align: the siblings make room again.
  const TAlign align = LayoutOf(control).align;
  if (align != TAlign::None && align != TAlign::Custom) RealignChildren(control->parentWidget());
}

// ---- Form keys ---------------------------------------------------------------------------------

const KeyTable<TSkForm>& TSkStract::FormKeys() {
  using W = TSkForm;
  using S = TSkStract;
  // Handlers keep no state and reach everything through their two targets. Many only store a value
  // for later use, but splash, title, ico, skin and the hint colours act as soon as their turn
  // comes, so their place in the section matters.
  static const KeyTable<TSkForm> keys{
      {QStringLiteral("caption"), [](W& w, S&, const QString& v) { w.setWindowTitle(v); }},
      {QStringLiteral("title"),
       [](W&, S&, const QString& v) { QGuiApplication::setApplicationDisplayName(v); }},
      {QStringLiteral("but_help"),
       [](W& w, S&, const QString& v) {
         // The action is stored before the button is turned on. The button appears whatever the
         // value is, even an empty one.
         w.HelpAction = v;
         w.SetHelpButton(true);
       }},
      {QStringLiteral("save_pos"), [](W&, S& s, const QString& v) { s.savePosition_ = ParseBool(v, false); }},
      {QStringLiteral("min_width"),
       [](W& w, S&, const QString& v) { w.SetMinimumFrameSize(ParseCoordinate(v), w.minimumHeight()); }},
      {QStringLiteral("min_height"),
       [](W& w, S&, const QString& v) { w.SetMinimumFrameSize(w.minimumWidth(), ParseCoordinate(v)); }},
      {QStringLiteral("action_resize"),
       [](W&, S& s, const QString& v) { s.resizeAction_ = ParseBool(v, false); }},
      {QStringLiteral("dialog"), [](W& w, S&, const QString& v) { w.SetDialog(ParseBool(v, false)); }},
      {QStringLiteral("splash"), [](W&, S& s, const QString& v) { s.ShowSplash(v); }},
      {QStringLiteral("action"), [](W& w, S&, const QString& v) { w.WindowAction = v; }},
      {QStringLiteral("reg_dat"), [](W&, S& s, const QString& v) { s.registryPath_ = v; }},
      {QStringLiteral("size"), [](W& w, S&, const QString& v) { w.SetSizeable(ParseBool(v, true)); }},
      {QStringLiteral("moving"), [](W& w, S&, const QString& v) { w.Moving = ParseBool(v, false); }},
      {QStringLiteral("esc_close"), [](W& w, S&, const QString& v) { w.EscCloses = ParseBool(v, false); }},
      {QStringLiteral("splash_close_auto"),
       [](W&, S& s, const QString& v) { s.closeSplash_ = ParseBool(v, true); }},
      {QStringLiteral("hint_color"), ToolTipColourKey<QPalette::ToolTipBase>},
      {QStringLiteral("hint_font_color"), ToolTipColourKey<QPalette::ToolTipText>},
      {QStringLiteral("message_font"),
       [](W& w, S&, const QString& v) {
         // ApplyFontSpec also wants a colour to write to; the message font has no use for it, so
         // it is dropped.
         QColor unused;
         ApplyFontSpec(w.MessageFont, unused, v);
       }},
      {QStringLiteral("help_id"), [](W&, S& s, const QString& v) { s.helpId_ = v; }},
      {QStringLiteral("effect"), [](W& w, S&, const QString& v) { w.Effect = v; }},
      {QStringLiteral("but_max"), MaximizeButtonsKey},
      {QStringLiteral("hide_caption"),
       [](W& w, S&, const QString& v) { w.SetHideCaption(ParseBool(v, true)); }},
      {QStringLiteral("ico"), IconKey},
      {QStringLiteral("skin"), [](W&, S& s, const QString& v) { s.ApplyFormSkin(v); }},
  };
  return keys;
}

// The key color is added by hand because the table has no handler for it; ApplyFormKeys passes
// over it.
QStringList TSkStract::FormKeyNames() { return FormKeys().keys() << QStringLiteral("color"); }

// Runs in section order, so for keys that simply assign, the last of two equal names wins. The
// window must exist by now.
void TSkStract::ApplyFormKeys(const QString& name, const KeyList& keys) {
  ApplyTableKeys(FormKeys(), *window_, *this, name, keys);
}

// The value is a skin file and a theme object, "file*object", and either may be empty: "*Main"
// leaves the sheet alone and only sets the frame's theme object to Main.
void TSkStract::ApplyFormSkin(const QString& value) {
  QString rest = value;
  const QString file = CutBefore(rest, QStringLiteral("*"));
  const QString themeObject = CutBefore(rest, QStringLiteral("*"));
  if (!file.isEmpty()) {
    const QString path = ResolveProgramPath(file);
    // The link is looked up by the same resolved path that was added. If adding fails or the link
    // is missing or invalid, the window keeps the sheet it has.
    if (skins_->AddSkin(path)) {
      const TThemeLink* link = skins_->FindLink(path);
      if (link && link->IsValid()) window_->SetThemeSheet(link->Sheet());
    }
  }
  // Done after the sheet is set, and also when the skin file could not be used.
  if (!themeObject.isEmpty()) window_->SetFrameThemeObject(themeObject);
}

// ---- Hot keys and menus ------------------------------------------------------------------------

void TSkStract::AddHotKeys(const QString& section) {
  for (const RKey& key : SectionKeys(section)) {
    // The type key describes the section itself and holds no shortcut.
    if (key.name == u"type") continue;
    // The master's value is a section name, not a key: registered, silently never firing.
    if (key.name != u"master") CheckShortCutText(section, TextBefore(key.value, QStringLiteral("*")));
    // The whole value goes in, action included, while the check above saw only the text before the
    // first star. The check merely reports, so an unrecognised key is still handed over.
    window_->RegisterHotKey(key.value);
  }
}

// Shared by hot-key sections and menu items. Empty text means that no key was given and passes
// without a message; a shortcut of 0 is the sign that the text was not understood.
void TSkStract::CheckShortCutText(const QString& section, const QString& text) {
  if (!text.isEmpty() && TextToShortCut(text) == 0)
    ShowError(QStringLiteral("Клавиша \"%1\" в разделе [%2] не распознана").arg(text, section));
}

const KeyTable<TSkPopMenu>& TSkStract::MenuKeys() {
  using M = TSkPopMenu;
  using S = TSkStract;
  // The caption, action and key lists are absent here because AddMenuGroup reads them itself. A
  // false menu_system passes null, which also takes away a system menu that another section set
  // before.
  static const KeyTable<TSkPopMenu> keys{
      {QStringLiteral("glob_action"), [](M& m, S&, const QString& v) { m.GlobalAction = v; }},
      {QStringLiteral("check"), [](M& m, S&, const QString& v) { m.CheckedIndex = ParseInteger(v); }},
      {QStringLiteral("menu_system"),
       [](M& m, S& s, const QString& v) { s.window_->SetSystemMenu(ParseBool(v, false) ? &m : nullptr); }},
      {QStringLiteral("length"), [](M& m, S&, const QString& v) { m.CaptionLength = ParseInteger(v); }},
      {QStringLiteral("favorite"),
       [](M& m, S& s, const QString& v) {
         // A false value adds nothing, and it does not remove a name already listed. Names are
         // joined with semicolons: "A", then "B", gives "A;B". The menu must already carry its
         // section's name as objectName.
         if (!ParseBool(v, false)) return;
         const QString section = m.objectName();
         s.favoriteMenus_ = s.favoriteMenus_.isEmpty() ? section : s.favoriteMenus_ + u';' + section;
       }},
      {QStringLiteral("history_back"), HistoryKey<&TSkPopMenu::HistoryBack>},
      {QStringLiteral("history_prev"), HistoryKey<&TSkPopMenu::HistoryForward>},
      {QStringLiteral("history_full"), HistoryKey<&TSkPopMenu::HistoryAll>},
  };
  return keys;
}

// Adds the list keys that BuildMenu reads outside the table: caption, action and key, each bare
// and with last_.
QStringList TSkStract::MenuKeyNames() {
  QStringList names = MenuKeys().keys();
  for (const QString& prefix : {QString(), QStringLiteral("last_")})
    for (const char* list : {"caption", "action", "key"}) names.append(prefix + QLatin1String(list));
  return names;
}

// The menu's items come from its caption, action and key lists and their last_ lists.
void TSkStract::BuildMenu(TSkPopMenu* menu, const QString& section) {
  const KeyList keys = SectionKeys(section);
  // A section without keys leaves the menu empty and says nothing; the message below is for a
  // section that has keys but lacks the needed ones.
  if (keys.isEmpty()) return;
  const auto has = [&](const char* name) { return ini_->ValueExists(section, QLatin1String(name)); };
  // A glob_action alone is enough, since it stands in for every missing action. Without it both
  // caption and action must be present; key is optional.
  if (!has("glob_action") && (!has("caption") || !has("action"))) {
    platform::ShowMessage(platform::MessageKind::Plain,
                          QStringLiteral("Для меню ") + section +
                              QStringLiteral(" надо указать все параметры:\r\nCaption, Action и можно Key"));
    return;
  }
  // Must come before the groups are added: AddMenuGroup falls back on GlobalAction, and
  // CheckedIndex is read at the end.
  ApplyTableKeys(MenuKeys(), *menu, *this, section, keys);
  AddMenuGroup(menu, section, QString(), menu->HeadCount);
  AddMenuGroup(menu, section, QStringLiteral("last_"), menu->TailCount);
  // An index of -1 means no item is ticked. An index for which ItemAt finds nothing is ignored.
  if (menu->CheckedIndex == -1) return;
  if (TSkItem* item = menu->ItemAt(menu->CheckedIndex)) {
    // An action shows its tick only when it is checkable, so that is set first.
    item->setCheckable(true);
    item->setChecked(true);
  }
}

// The captions decide how many items there are; the other lists are read in step. Captions
// "Open;Close", actions "a1" and keys ";F4" give Open with a1 and no key, and Close with the
// menu's GlobalAction and F4. Surplus actions and keys are ignored.
void TSkStract::AddMenuGroup(TSkPopMenu* menu, const QString& section, const QString& prefix, int& count) {
  QString captions = ini_->ReadString(section, prefix + QStringLiteral("caption"));
  QString actions = ini_->ReadString(section, prefix + QStringLiteral("action"));
  QString keys = ini_->ReadString(section, prefix + QStringLiteral("key"));
  const QString separator = QStringLiteral(";");
  count = 0;
  while (!captions.isEmpty()) {
    const QString caption = CutBefore(captions, separator);
    QString action = CutBefore(actions, separator);
    const QString key = CutBefore(keys, separator);
    // Settled before the item and its hot key are made, so both run the same action.
    if (action.isEmpty()) action = menu->GlobalAction;
    TSkItem* item = menu->AddItem(caption, action, key);
    if (!key.isEmpty()) {
      CheckShortCutText(section, key);
      // Joined as "key*action", the form a value in a hot-key section has.
      window_->RegisterHotKey(key + u'*' + action);
    }
    // With the interpreter as context, the connection ends when either it or the item is
    // destroyed, so the captured pointers are not used after that.
    connect(item, &QAction::triggered, this, [this, item] { ControlEvent(item); });
    ++count;
  }
}

// ---- Splash ------------------------------------------------------------------------------------

void TSkStract::ShowSplash(const QString& value) {
  // Back to 1 for each splash, so a step given for an earlier one does not carry over.
  splashStep_ = 1;
  QString rest = value;
  // What remains after the file name holds the bar's fields: "logo.bmp*2*10*180*300*12" means step
  // 2 and a bar at 10,180 that is 300 wide and 12 high.
  const QString file = CutBefore(rest, QStringLiteral("*"));
  // A JPEG is named as it stands; other pictures are found beside the program.
  const bool jpeg = platform::LowerExtensionOf(file) == u".jpg";
  QImage picture;
  try {
    picture = LoadPackBitmap(jpeg ? file : ResolveProgramPath(file));
  } catch (const PictureError& error) {
    // Nothing has been created or changed yet except the step, so a splash already on screen stays
    // as it is.
    ShowError(QString::fromUtf8(error.what()));
    return;
  }
  // A second splash key reuses the window and only swaps its picture.
  if (!splash_)
    splash_ = std::make_unique<QLabel>(nullptr,
                                       Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Holds as long as splash_ is given nothing but the QLabel made above.
  auto* label = static_cast<QLabel*>(splash_.get());
  label->setPixmap(QPixmap::fromImage(picture));
  label->resize(picture.size());
  // Needs the label's final size, so it follows the resize. On a 1920x1080 screen at 0,0 a 400x300
  // picture goes to 959-199=760 and 539-149=390.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    label->move(screen->geometry().center() - label->rect().center());
  // Comes before show(), which also shows the children made so far. A value without fields makes
  // no bar, and SplashStep then does nothing.
  if (!rest.isEmpty()) ReadSplashBar(rest);
  label->show();
  // The load does not return to the event loop, so the picture is painted now and the pending
  // window events are handled by hand.
  label->repaint();
  QCoreApplication::processEvents();
}

// The step and the bar's bounds, in this order; the first field that is no number ends the reading.
void TSkStract::ReadSplashBar(QString fields) {
  if (!splashBar_) {
    // The label is the bar's parent and owns it, so the bar goes when the splash closes.
    splashBar_ = new QProgressBar(splash_.get());
    splashBar_->setTextVisible(false);
    splashBar_->setRange(0, 100);
    splashBar_->setValue(0);
  }
  // The current step and geometry serve as defaults, so fields that are not read keep their
  // values.
  const QRect bounds = splashBar_->geometry();
  std::array<int, 5> values{splashStep_, bounds.x(), bounds.y(), bounds.width(), bounds.height()};
  for (int& value : values) {
    try {
      // The value changes only if parsing succeeds. With "3*10*x*200" the step becomes 3 and the
      // left edge 10; x stops the reading, so the top, width and height stay and 200 is never
      // looked at.
      value = ParseInteger(CutBefore(fields, QStringLiteral("*")));
    } catch (const ConversionError&) {
      break;
    }
  }
  splashStep_ = values[0];
  splashBar_->setGeometry(values[1], values[2], values[3], values[4]);
}

void TSkStract::SplashStep() {
  if (!splashBar_) return;
  // Past 100 the bar starts over at one step: at 99 with step 2 the sum is 101, so it shows 2.
  const int next = splashBar_->value() + splashStep_;
  // The load keeps the event loop waiting, so the bar paints at once; a paint for every object costs
  // more than most objects do, and a screen shows no more than one a frame.
  const bool paintNow = !splashPainted_.isValid() || splashPainted_.hasExpired(kSplashFrameMs);
  // QProgressBar repaints inside setValue when the value changes; with updates off the value moves
  // on without that paint.
  splashBar_->setUpdatesEnabled(paintNow);
  splashBar_->setValue(next > 100 ? splashStep_ : next);
  // Enabling updates again asks for a paint the event loop makes once the load is done.
  splashBar_->setUpdatesEnabled(true);
  // Restarted only after a paint. Restarting at every step would let a quick run of steps put off
  // the next paint again and again.
  if (paintNow) splashPainted_.start();
}

// Call it only while the splash has a bar; unlike SplashStep it does not test for one.
void TSkStract::ShowSplashBarFull() {
  splashBar_->setValue(splashBar_->maximum());
  // The last steps may not have been painted.
  splashBar_->repaint();
}

void TSkStract::CloseSplash() { splash_.reset(); }
