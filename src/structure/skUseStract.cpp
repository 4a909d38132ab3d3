#include "structure/skUseStract.h"

#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "platform/LogicalNames.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "structure/Cursors.h"
#include "structure/EngineCommands.h"
#include "structure/skForm.h"
#include "structure/skHotKey.h"
#include "structure/AnchorLayout.h"
#include "structure/skPopMenu.h"
#include "structure/skSkin.h"
#include "util/uUtils.h"

namespace {

using platform::MessageKind;

const QString kForm = QStringLiteral("form");
const QString kPopMenu = QStringLiteral("pop_menu");
const QString kHotKey = QStringLiteral("hot_key");
const QString kNone = QStringLiteral("none");

// A key whose value cannot be used ends the load; this says where it stood.
struct KeyError {
  QString section;
  QString key;
  QString what;
};

template <class Apply>
void Guarded(const QString& section, const QString& key, Apply&& apply) {
  try {
    apply();
  } catch (const std::exception& error) {
    throw KeyError{section, key, QString::fromUtf8(error.what())};
  }
}

// Where the children of a container go.
QWidget* ChildParentOf(QWidget* container) {
  auto* control = dynamic_cast<ISkControl*>(container);
  QWidget* inner = control ? control->ChildParent() : nullptr;
  return inner ? inner : container;
}

// Children made after their parent is on screen must be shown; the others show with the parent.
void ShowUnlessHidden(QWidget* control) {
  if (!control->testAttribute(Qt::WA_WState_ExplicitShowHide)) control->show();
}

std::optional<Qt::CursorShape> CursorShapeOf(int number) {
  static const std::map<int, Qt::CursorShape> shapes{
      {-1, Qt::BlankCursor},       {-2, Qt::ArrowCursor},          {-3, Qt::CrossCursor},
      {-4, Qt::IBeamCursor},       {-5, Qt::SizeAllCursor},        {-6, Qt::SizeBDiagCursor},
      {-7, Qt::SizeVerCursor},     {-8, Qt::SizeFDiagCursor},      {-9, Qt::SizeHorCursor},
      {-10, Qt::UpArrowCursor},    {-11, Qt::WaitCursor},          {-12, Qt::DragMoveCursor},
      {-13, Qt::ForbiddenCursor},  {-14, Qt::SplitHCursor},        {-15, Qt::SplitVCursor},
      {-16, Qt::DragCopyCursor},   {-17, Qt::BusyCursor},          {-18, Qt::ForbiddenCursor},
      {-19, Qt::BusyCursor},       {-20, Qt::WhatsThisCursor},     {-21, Qt::PointingHandCursor},
      {-22, Qt::SizeAllCursor}};
  const auto it = shapes.find(number);
  return it == shapes.end() ? std::nullopt : std::optional(it->second);
}

// A cursor value: a name of the cursor table ("crHandPoint") or its number; throws for other text.
int CursorNumberOf(const QString& value) {
  static const std::map<QString, int> names{
      {"crdefault", 0},     {"crnone", -1},      {"crarrow", -2},    {"crcross", -3},
      {"cribeam", -4},      {"crsize", -5},      {"crsizenesw", -6}, {"crsizens", -7},
      {"crsizenwse", -8},   {"crsizewe", -9},    {"cruparrow", -10}, {"crhourglass", -11},
      {"crdrag", -12},      {"crnodrop", -13},   {"crhsplit", -14},  {"crvsplit", -15},
      {"crmultidrag", -16}, {"crsqlwait", -17},  {"crno", -18},      {"crappstart", -19},
      {"crhelp", -20},      {"crhandpoint", -21}, {"crsizeall", -22}};
  const auto it = names.find(value.toLower());
  return it != names.end() ? it->second : ParseInteger(value);
}

void ApplyCursor(QWidget* control, const QString& value) {
  const int number = CursorNumberOf(value);
  if (IsSkCursor(number)) {
    control->setCursor(SkCursor(number));
  } else if (const auto shape = CursorShapeOf(number)) {
    control->setCursor(*shape);
  } else {
    control->unsetCursor();  // crDefault, and numbers the table does not hold
  }
}

void SetToolTipColour(QPalette::ColorRole role, const QColor& colour) {
  QPalette palette = QApplication::palette();
  palette.setColor(role, colour);
  QApplication::setPalette(palette);
  QPalette tips = QToolTip::palette();
  tips.setColor(role, colour);
  QToolTip::setPalette(tips);
}

QString FirstField(const QString& text) { return TextBefore(text, QStringLiteral("*")); }

QStringList NamesOf(const QString& list) { return list.split(u';', Qt::SkipEmptyParts); }

QString AskForFile(const QString& filter) {
  return QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(), QString(), filter);
}

TSkStract::OpenFileDialog& OpenFileDialogHook() {
  static TSkStract::OpenFileDialog dialog = AskForFile;
  return dialog;
}

// Turns the report-errors switch off for one look-up.
class SilentLookUp {
 public:
  explicit SilentLookUp(TSkStract& stract) : stract_(stract), was_(stract.ReportErrors()) {
    stract_.SetReportErrors(false);
  }
  ~SilentLookUp() { stract_.SetReportErrors(was_); }
  SilentLookUp(const SilentLookUp&) = delete;
  SilentLookUp& operator=(const SilentLookUp&) = delete;

 private:
  TSkStract& stract_;
  bool was_;
};

}  // namespace

// The entries of the object pass. Creation order is that of a sweep over the remaining entries
// that keeps its position as an index (so entries removed before it shift what it points at);
// a Fenwick tree over the original order answers "which entry is at that index" in log time, and
// the entries are indexed by master, so building stays close to linear in the number of objects.
class TSkStract::ObjectSweep {
 public:
  ObjectSweep(const QList<Entry>& entries, const QString& formName) : entries_(entries), tree_(entries.size() + 1) {
    for (int i = 0; i < entries_.size(); ++i) {
      const QString master = entries_[i].master.toLower();
      if (master.isEmpty() || master == formName)
        topLevel_.insert(i);
      else
        byMaster_[master].append(i);
      Add(i, 1);
    }
    alive_ = static_cast<int>(entries_.size());
  }

  const Entry& At(int index) const { return entries_[index]; }

  // The next top-level entry the sweep reaches, removed; -1 when none is left.
  int TakeNextTopLevel() {
    if (topLevel_.empty()) return -1;
    if (position_ >= alive_) position_ = 0;
    auto next = topLevel_.lower_bound(IndexAtRank(position_));
    if (next == topLevel_.end()) {
      position_ = 0;
      next = topLevel_.begin();
    }
    const int index = *next;
    topLevel_.erase(next);
    position_ = RankOf(index);
    Remove(index);
    return index;
  }

  // The entries whose master is the given name, in file order, removed.
  QList<int> TakeChildrenOf(const QString& name) {
    const QList<int> children = byMaster_.take(name.toLower());
    for (int index : children) Remove(index);
    return children;
  }

  QList<Entry> Remaining() const {
    QList<Entry> remaining;
    for (int i = 0; i < entries_.size(); ++i)
      if (Alive(i)) remaining.append(entries_[i]);
    return remaining;
  }

 private:
  void Add(int index, int delta) {
    for (qsizetype i = index + 1; i < tree_.size(); i += i & -i) tree_[i] += delta;
  }
  // Entries alive before the index.
  int RankOf(int index) const {
    int sum = 0;
    for (int i = index; i > 0; i -= i & -i) sum += tree_[i];
    return sum;
  }
  bool Alive(int index) const { return RankOf(index + 1) - RankOf(index) == 1; }
  // The alive entry with this many alive entries before it.
  int IndexAtRank(int rank) const {
    int position = 0;
    int highBit = 1;
    while (highBit * 2 < tree_.size()) highBit *= 2;
    for (int step = highBit; step > 0; step /= 2) {
      const int next = position + step;
      if (next < tree_.size() && tree_[next] <= rank) {
        position = next;
        rank -= tree_[next];
      }
    }
    return position;  // the tree is 1-based: position is the 0-based index
  }
  void Remove(int index) {
    Add(index, -1);
    --alive_;
  }

  QList<Entry> entries_;
  QList<int> tree_;
  std::set<int> topLevel_;
  QHash<QString, QList<int>> byMaster_;
  int alive_ = 0;
  int position_ = 0;
};

TSkStract::TSkStract(TSkForm* window, const QString& structureFileName)
    : skins_(std::make_unique<TSkSkin>(window)), window_(window), fileName_(structureFileName) {
  RegisterEngineCommands();
  window_->SuspendPainting();
  window_->StructureFileName = structureFileName;
  BindActionHooks();
}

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

void TSkStract::DestroyObjects() {
  const QList<QPointer<QObject>> objects = std::exchange(all_, {});
  for (auto& list : byKind_) list.clear();
  sections_.clear();
  // Newest first: a container goes after what it holds, and whatever went with it is skipped.
  for (auto it = objects.crbegin(); it != objects.crend(); ++it) delete it->data();
}

// ---- Loading -------------------------------------------------------------------------------

TSkStract::KeyList TSkStract::SectionKeys(const QString& section) const {
  KeyList keys;
  QHash<QString, QString> firstValues;
  for (const QString& line : ini_->SectionValues(section)) {
    const qsizetype equals = line.indexOf(u'=');
    const QString name = line.left(equals).toLower();
    const auto first = firstValues.constFind(name);
    const QString value = first != firstValues.cend() ? first.value() : line.mid(equals + 1);
    if (first == firstValues.cend()) firstValues.insert(name, value);
    keys.append({name, value});
  }
  return keys;
}

QString TSkStract::TypeOf(const QString& section) const {
  return ini_->ReadString(section, QStringLiteral("type")).toLower();
}

void TSkStract::LoadStructure() {
  ini_ = std::make_unique<TPakIniFile>(fileName_);
  const QStringList sections = ini_->Sections();
  if (sections.isEmpty()) {
    platform::ShowMessage(MessageKind::Plain,
                          QStringLiteral("Нету данных в ") + fileName_ + QStringLiteral(". Это безусловно End..."));
    FinishLoading();
    return;
  }
  QList<Entry> entries;
  entries.reserve(sections.size());
  for (const QString& section : sections) entries.append({section, ini_->ReadString(section, QStringLiteral("master"))});
  try {
    FormPass(entries);
    MenuPass(entries);
    ObjectPass(entries);
    RunAction(window_->WindowAction);
    ReadFavorite();
  } catch (const KeyError& error) {
    ShowError(QStringLiteral("Ошибка в разделе [%1], ключ %2: %3").arg(error.section, error.key, error.what));
  }
  FinishLoading();
}

// The names of the entries of one kind, in file order; the other entries stay.
QStringList TSkStract::TakeEntriesOfType(QList<Entry>& entries, const QString& type) const {
  QStringList taken;
  QList<Entry> others;
  for (const Entry& entry : entries) {
    if (TypeOf(entry.name) == type)
      taken.append(entry.name);
    else
      others.append(entry);
  }
  entries = std::move(others);
  return taken;
}

void TSkStract::FormPass(QList<Entry>& entries) {
  for (const QString& name : TakeEntriesOfType(entries, kForm)) {
    const QString colour = ini_->ReadString(name, QStringLiteral("color"));
    formName_ = name.toLower();
    MakeObject(window_, name, kForm);
    if (!colour.isEmpty()) {
      Guarded(name, QStringLiteral("color"), [&] { pageColour_ = ParseColor(colour); });
      window_->PageColour = pageColour_;
    }
    if (!window_->Notebook())
      window_->EnsureNotebook();
    else
      window_->AddPage(QStringLiteral("p%1").arg(window_->Notebook()->count()));
    pageIndex_ = window_->ActivePageIndex();
  }
}

void TSkStract::MenuPass(QList<Entry>& entries) {
  for (const QString& name : TakeEntriesOfType(entries, kPopMenu)) MakeObject(window_, name, kPopMenu);
}

void TSkStract::ObjectPass(const QList<Entry>& entries) {
  if (entries.isEmpty()) return;
  const bool holdsControls = std::any_of(entries.cbegin(), entries.cend(), [this](const Entry& entry) {
    const QString type = TypeOf(entry.name);
    return type != kHotKey && type != kNone;
  });
  if (formName_.isEmpty() && holdsControls) {
    window_->EnsureNotebook();
    pageIndex_ = window_->ActivePageIndex();
    ShowError(QStringLiteral("Нет раздела с type=form: объекты помещены на пустую страницу окна"));
  }
  ObjectSweep sweep(entries, formName_);
  for (int index = sweep.TakeNextTopLevel(); index >= 0; index = sweep.TakeNextTopLevel()) {
    const Entry& entry = sweep.At(index);
    QWidget* page = CurrentPage();
    QObject* container = MakeObject(page, entry.name, TypeOf(entry.name));
    ApplyPageColour(page);
    if (auto* widget = qobject_cast<QWidget*>(container)) CreateChildren(widget, entry.name, sweep);
  }
  ReportUnplaced(sweep.Remaining());
}

void TSkStract::CreateChildren(QWidget* container, const QString& name, ObjectSweep& sweep) {
  QWidget* parent = ChildParentOf(container);
  for (int index : sweep.TakeChildrenOf(name)) {
    const QString child = sweep.At(index).name;
    QObject* made = MakeObject(parent, child, TypeOf(child));
    if (auto* widget = qobject_cast<QWidget*>(made)) CreateChildren(widget, child, sweep);
  }
}

void TSkStract::ReportUnplaced(const QList<Entry>& entries) {
  if (entries.isEmpty()) return;
  QStringList lines;
  for (const Entry& entry : entries)
    lines.append(QStringLiteral("%1 (master=%2)").arg(entry.name, entry.master));
  ShowError(QStringLiteral("Объекты не созданы: их master не найден или не может содержать объекты:\r\n") +
            lines.join(QStringLiteral("\r\n")));
}

void TSkStract::ApplyPageColour(QWidget* page) const {
  if (!page || !pageColour_.isValid() || page->palette().color(QPalette::Window) == pageColour_) return;
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, pageColour_);
  page->setPalette(palette);
  page->setAutoFillBackground(true);
}

void TSkStract::FinishLoading() {
  if (closeSplash_)
    CloseSplash();
  else if (splashBar_)
    splashBar_->setValue(splashBar_->maximum());
  if (savePosition_) {
    try {
      positionRestored_ = RestorePosition();
    } catch (const ConversionError& error) {
      ShowError(QStringLiteral("RestorePosition. ") + QString::fromUtf8(error.what()));
    }
  }
  window_->ResumePainting();
  // Long list box items show in full as their own tool tips (the list box does that itself).
  BindWindowHooks();
}

// The hooks reach this interpreter only while it lives.
void TSkStract::BindActionHooks() {
  const QPointer<TSkStract> self(this);
  window_->MaximizeRequestHook = [self] {
    if (self) self->MaximizeChanged();
  };
  window_->ActionHook = [self](const RHelpAction& action) {
    if (self) self->DoAction(action);
  };
}

void TSkStract::BindWindowHooks() {
  const QPointer<TSkStract> self(this);
  window_->SizeHook = [self](int width, int height) {
    if (self) self->WindowSized(width, height);
  };
  window_->FrameResizedHook = [self] {
    if (self) self->FrameResized();
  };
}

// ---- Objects ---------------------------------------------------------------------------------

QObject* TSkStract::MakeObject(QWidget* master, const QString& name, const QString& type) {
  if (type == kForm) {
    SetProperty(window_, name, type);
    return nullptr;
  }
  if (type == kPopMenu) {
    auto* menu = new TSkPopMenu(window_);
    menu->setObjectName(name);
    // Registered also when a key ends the load: what is built stays and is destroyed with the rest.
    const auto registered = qScopeGuard([&] { Register(menu, Kind::PopMenu, name); });
    BuildMenu(menu, name);
    return nullptr;
  }
  if (type == kHotKey) {
    AddHotKeys(name);
    return nullptr;
  }
  if (type == kNone) return nullptr;
  const RKindInfo* kind = FindKind(type);
  if (!kind) {
    ShowError(QStringLiteral("MakeObject. Объект ") + name + QStringLiteral(" имеет неизвестный тип ") + type);
    return nullptr;
  }
  QWidget* control = MakeControl(master, name, *kind);
  return kind->container ? control : nullptr;
}

QWidget* TSkStract::MakeControl(QWidget* master, const QString& name, const RKindInfo& kind) {
  QWidget* control = kind.create(*this, master, name);
  if (!control) return nullptr;
  control->setObjectName(name);
  const auto registered = qScopeGuard([&] { Register(control, kind.kind, name); });
  SetProperty(control, name, kind.name);
  if (auto* skControl = dynamic_cast<ISkControl*>(control)) skControl->AfterKeys(*this, name);
  ShowUnlessHidden(control);
  return control;
}

void TSkStract::Register(QObject* object, Kind kind, const QString& section) {
  all_.append(object);
  byKind_[static_cast<size_t>(kind)].append(object);
  sections_.insert(object, section);
  connect(object, &QObject::destroyed, this, &TSkStract::Forget);
}

// Drops a destroyed object from every list (a widget says so before its guards are cleared).
void TSkStract::Forget(QObject* gone) {
  sections_.remove(gone);
  const auto isGone = [gone](const QPointer<QObject>& object) { return object.isNull() || object.data() == gone; };
  all_.removeIf(isGone);
  for (auto& list : byKind_) list.removeIf(isGone);
}

QString TSkStract::SectionOf(const QObject* object) const { return sections_.value(object); }

QWidget* TSkStract::CurrentPage() const { return window_->Page(pageIndex_); }

void TSkStract::SetProperty(QObject* control, const QString& name, const QString& type) {
  SplashStep();
  const KeyList keys = SectionKeys(name);
  if (keys.isEmpty()) return;
  auto* widget = qobject_cast<QWidget*>(control);
  const bool anchored = widget && !widget->isWindow();
  const int remembered = anchored ? AnchorsOf(widget) : 0;
  if (anchored) SetAnchors(widget, 0);
  if (widget) ApplyCommonKeys(widget, name, keys);
  if (type == kForm) {
    ApplyFormKeys(name, keys);
  } else if (auto* skControl = dynamic_cast<ISkControl*>(control)) {
    for (const RKey& key : keys) Guarded(name, key.name, [&] { skControl->ApplyKey(*this, key.name, key.value); });
  }
  if (anchored && remembered != 0 && AnchorsOf(widget) == 0) SetAnchors(widget, remembered);
}

void TSkStract::ApplyCommonKeys(QWidget* control, const QString& name, const KeyList& keys) {
  for (auto key = keys.crbegin(); key != keys.crend(); ++key)
    Guarded(name, key->name, [&] { ApplyCommonKey(control, *key); });
  // A size or place given after the align: the siblings make room again.
  const TAlign align = LayoutOf(control).align;
  if (align != TAlign::None && align != TAlign::Custom) RealignChildren(control->parentWidget());
}

void TSkStract::ApplyCommonKey(QWidget* control, const RKey& key) {
  const bool child = !control->isWindow();
  if (key.name == u"top") {
    control->move(control->x(), ParseInteger(key.value));
  } else if (key.name == u"left") {
    control->move(ParseInteger(key.value), control->y());
  } else if (key.name == u"width") {
    ApplySizeKey(control, true, key.value);
  } else if (key.name == u"height") {
    ApplySizeKey(control, false, key.value);
  } else if (key.name == u"enabled") {
    control->setEnabled(ParseBool(key.value, true));
  } else if (key.name == u"cursor") {
    ApplyCursor(control, key.value);
  } else if (key.name == u"visible" && child) {
    // A window is shown by its owner.
    control->setVisible(ParseBool(key.value, true));
  } else if (key.name == u"align" && child) {
    SetAlign(control, ParseAlign(key.value));
  } else if (key.name == u"anchor" && child) {
    ApplyAnchorValue(control, key.value);
  }
}

void TSkStract::ApplySizeKey(QWidget* control, bool width, const QString& value) {
  auto* skControl = dynamic_cast<ISkControl*>(control);
  if (skControl && skControl->ApplySizeText(width, value)) return;
  const int pixels = ParseInteger(value);
  if (width)
    control->resize(pixels, control->height());
  else
    control->resize(control->width(), pixels);
}

void TSkStract::ApplyFormKeys(const QString& name, const KeyList& keys) {
  for (const RKey& key : keys) Guarded(name, key.name, [&] { ApplyFormKey(key); });
}

void TSkStract::ApplyFormKey(const RKey& key) {
  const QString& k = key.name;
  const QString& v = key.value;
  if (k == u"caption") {
    window_->setWindowTitle(v);
  } else if (k == u"title") {
    QGuiApplication::setApplicationDisplayName(v);
  } else if (k == u"but_help") {
    window_->HelpAction = v;
    window_->SetHelpButton(true);
  } else if (k == u"save_pos") {
    savePosition_ = ParseBool(v, false);
  } else if (k == u"min_width") {
    window_->SetMinimumFrameSize(ParseInteger(v), window_->minimumHeight());
  } else if (k == u"min_height") {
    window_->SetMinimumFrameSize(window_->minimumWidth(), ParseInteger(v));
  } else if (k == u"action_resize") {
    resizeAction_ = ParseBool(v, false);
  } else if (k == u"dialog") {
    window_->SetDialog(ParseBool(v, false));
  } else if (k == u"splash") {
    ShowSplash(v);
  } else if (k == u"action") {
    window_->WindowAction = v;
  } else if (k == u"reg_dat") {
    registryPath_ = v;
  } else if (k == u"size") {
    window_->SetSizeable(ParseBool(v, true));
  } else if (k == u"moving") {
    window_->Moving = ParseBool(v, false);
  } else if (k == u"esc_close") {
    window_->EscCloses = ParseBool(v, false);
  } else if (k == u"splash_close_auto") {
    closeSplash_ = ParseBool(v, true);
  } else if (k == u"hint_color") {
    SetToolTipColour(QPalette::ToolTipBase, ParseColor(v));
  } else if (k == u"hint_font_color") {
    SetToolTipColour(QPalette::ToolTipText, ParseColor(v));
  } else if (k == u"message_font") {
    QColor unused;
    ApplyFontSpec(window_->MessageFont, unused, v);
  } else if (k == u"help_id") {
    helpId_ = v;
  } else if (k == u"effect") {
    window_->Effect = v;
  } else if (k == u"but_max") {
    QString rest = v;
    window_->MaximizedButtons += CutBefore(rest, QStringLiteral("*")) + u';';
    window_->NormalButtons += CutBefore(rest, QStringLiteral("*")) + u';';
  } else if (k == u"hide_caption") {
    window_->SetHideCaption(ParseBool(v, true));
  } else if (k == u"ico") {
    const QString path = ResolveProgramPath(v);
    QPixmap icon;
    if (icon.loadFromData(TPack(path).data()))
      QApplication::setWindowIcon(QIcon(icon));
    else
      ShowError(QStringLiteral("Не удалось загрузить значок ") + path);
  } else if (k == u"skin") {
    ApplyFormSkin(v);
  }
}

void TSkStract::ApplyFormSkin(const QString& value) {
  QString rest = value;
  const QString file = CutBefore(rest, QStringLiteral("*"));
  const QString themeObject = CutBefore(rest, QStringLiteral("*"));
  if (!file.isEmpty()) {
    const QString path = ResolveProgramPath(file);
    if (skins_->AddSkin(path)) {
      const TThemeLink* link = skins_->FindLink(path);
      if (link && link->IsValid()) window_->SetThemeSheet(link->Sheet());
    }
  }
  if (!themeObject.isEmpty()) window_->SetFrameThemeObject(themeObject);
}

void TSkStract::AddHotKeys(const QString& section) {
  for (const RKey& key : SectionKeys(section)) {
    if (key.name == u"type") continue;
    // The master's value is a section name, not a key: registered, silently never firing.
    if (key.name != u"master") CheckShortCutText(section, FirstField(key.value));
    window_->RegisterHotKey(key.value);
  }
}

void TSkStract::CheckShortCutText(const QString& section, const QString& text) {
  if (!text.isEmpty() && TextToShortCut(text) == 0)
    ShowError(QStringLiteral("Клавиша \"%1\" в разделе [%2] не распознана").arg(text, section));
}

// ---- Menus and saved state -----------------------------------------------------------------

void TSkStract::BuildMenu(TSkPopMenu* menu, const QString& section) {
  const KeyList keys = SectionKeys(section);
  if (keys.isEmpty()) return;
  const auto has = [&](const char* name) { return ini_->ValueExists(section, QLatin1String(name)); };
  if (!has("glob_action") && (!has("caption") || !has("action"))) {
    platform::ShowMessage(MessageKind::Plain, QStringLiteral("Для меню ") + section +
                                                  QStringLiteral(" надо указать все параметры:\r\nCaption, Action и можно Key"));
    return;
  }
  for (const RKey& key : keys) Guarded(section, key.name, [&] { ApplyMenuKey(menu, section, key); });
  AddMenuGroup(menu, section, QString(), menu->HeadCount);
  AddMenuGroup(menu, section, QStringLiteral("last_"), menu->TailCount);
  if (menu->CheckedIndex == -1) return;
  if (TSkItem* item = menu->ItemAt(menu->CheckedIndex)) {
    item->setCheckable(true);
    item->setChecked(true);
  }
}

void TSkStract::ApplyMenuKey(TSkPopMenu* menu, const QString& section, const RKey& key) {
  const QString& k = key.name;
  if (k == u"glob_action") {
    menu->GlobalAction = key.value;
  } else if (k == u"check") {
    menu->CheckedIndex = ParseInteger(key.value);
  } else if (k == u"menu_system") {
    window_->SetSystemMenu(ParseBool(key.value, false) ? menu : nullptr);
  } else if (k == u"length") {
    menu->CaptionLength = ParseInteger(key.value);
  } else if (k == u"favorite") {
    if (!ParseBool(key.value, false)) return;
    favoriteMenus_ = favoriteMenus_.isEmpty() ? section : favoriteMenus_ + u';' + section;
  } else if (k == u"history_back" || k == u"history_prev" || k == u"history_full") {
    menu->HistoryTarget = key.value;
    bool& flag = k == u"history_back" ? menu->HistoryBack : k == u"history_prev" ? menu->HistoryForward : menu->HistoryAll;
    flag = true;
  }
}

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
    if (action.isEmpty()) action = menu->GlobalAction;
    TSkItem* item = menu->AddItem(caption, action, key);
    if (!key.isEmpty()) {
      CheckShortCutText(section, key);
      window_->RegisterHotKey(key + u'*' + action);
    }
    connect(item, &QAction::triggered, this, [this, item] { ControlEvent(item); });
    ++count;
  }
}

bool TSkStract::WriteReg(const QString& valueName, const QString& text) {
  if (registryPath_.isEmpty()) {
    ShowError(QStringLiteral("WriteReg. Укажите путь в реестре (reg_dat для form)"));
    return false;
  }
  platform::RegistryStore& store = platform::RegistryStore::User();
  if (store.CreateKey(registryPath_) && store.WriteString(registryPath_, valueName, text)) return true;
  ShowError(QStringLiteral("WriteReg. ") + store.LastError());
  return false;
}

QString TSkStract::ReadReg(const QString& valueName) {
  if (registryPath_.isEmpty()) {
    ShowError(QStringLiteral("WriteReg. Укажите путь в реестре (reg_dat для form)"));
    return {};
  }
  return platform::RegistryStore::User().ReadString(registryPath_, valueName).value_or(QString());
}

void TSkStract::SavePosition() {
  const QStringList fields{QString::number(window_->y()), QString::number(window_->x()),
                           QString::number(window_->width()), QString::number(window_->height()),
                           window_->IsFrameMaximized() ? QStringLiteral("1") : QStringLiteral("0")};
  WriteReg(QStringLiteral("pos_") + window_->objectName(), fields.join(u';'));
}

bool TSkStract::RestorePosition() {
  QString text = ReadReg(QStringLiteral("pos_") + window_->objectName());
  const QString separator = QStringLiteral(";");
  const QString top = CutBefore(text, separator);
  const QString left = CutBefore(text, separator);
  const QString width = CutBefore(text, separator);
  const QString height = CutBefore(text, separator);
  if (top.isEmpty() || left.isEmpty() || width.isEmpty() || height.isEmpty()) return false;
  window_->move(ParseInteger(left), ParseInteger(top));
  window_->resize(ParseInteger(width), ParseInteger(height));
  return true;
}

// ---- Look-ups ----------------------------------------------------------------------------------

namespace {
QObject* FirstNamed(const QList<QPointer<QObject>>& objects, const QString& name) {
  for (const QPointer<QObject>& object : objects)
    if (object && object->objectName().compare(name, Qt::CaseInsensitive) == 0) return object;
  return nullptr;
}
}  // namespace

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

void TSkStract::ReportMissingComponent(const QString& name) {
  ShowError(QStringLiteral("GetComponent. Не найден контрол: ") + name);
}

QObject* TSkStract::FindSilently(const QString& name, Kind kind) {
  const SilentLookUp silent(*this);
  return GetComponent(name, kind);
}

QObject* TSkStract::FindByFirstCommand(Kind kind, const QString& name) const {
  for (const QPointer<QObject>& object : Objects(kind)) {
    const auto* control = dynamic_cast<const ISkControl*>(object.data());
    if (control && FirstField(control->ActionText()).compare(name, Qt::CaseInsensitive) == 0) return object;
  }
  return nullptr;
}

QObject* TSkStract::FindComboByAction(const QString& name) const { return FindByFirstCommand(Kind::ComboBox, name); }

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

void TSkStract::SetOpenFileDialog(OpenFileDialog dialog) {
  OpenFileDialogHook() = dialog ? std::move(dialog) : AskForFile;
}

QString TSkStract::EvaluateParameter(const QString& parameter) {
  static const QString prefix = QStringLiteral("open_file(");
  const QString lower = parameter.toLower();
  if (!lower.startsWith(prefix) || !lower.endsWith(u')')) return parameter;
  const QString pattern = lower.mid(prefix.size(), lower.size() - prefix.size() - 1);
  return OpenFileDialogHook()(u'*' + pattern);
}

void TSkStract::RunAction(const QString& action) {
  RHelpAction record;
  record.action = action;
  DoAction(record);
}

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
    if (command.name == u"nil" || !ownerCallback_) continue;
    RHelpAction handed = action;
    handed.action = commands.CommandText(i);
    if (!command.rest.isEmpty()) handed.action += QStringLiteral("//") + command.rest;
    ownerCallback_(handed);
    return;
  }
}

void TSkStract::ControlEvent(QObject* sender) {
  auto* control = dynamic_cast<ISkControl*>(sender);
  if (!control) return;
  if (const std::optional<RHelpAction> action = control->EventAction(*this)) DoAction(*action);
}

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
  window_->SetActivePage(pageIndex_);
  BindActionHooks();
  BindWindowHooks();
  WindowSized(window_->width(), window_->height());
  ShowMaxButtons(window_->IsFrameMaximized());
}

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
  if (resizeAction_) RunAction(QStringLiteral("resize_form*%1*%2").arg(width).arg(height));
}

void TSkStract::FrameResized() {
  window_->SuspendPainting();
  for (const QPointer<QObject>& object : Objects(Kind::ParentPanel)) {
    auto* widget = qobject_cast<QWidget*>(object.data());
    auto* panel = dynamic_cast<ISkPanelSizing*>(object.data());
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    if (!panel || !parent) continue;
    if (panel->WidthPercent != 0 && parent->width() >= 100)
      panel->WidthPercent = widget->width() / (parent->width() / 100);
    if (panel->HeightPercent != 0 && parent->height() >= 100)
      panel->HeightPercent = widget->height() / (parent->height() / 100);
  }
}

void TSkStract::MaximizeChanged() {
  if (window_->MaximizedButtons.isEmpty() || window_->NormalButtons.isEmpty()) return;
  ShowMaxButtons(!window_->IsFrameMaximized());
}

void TSkStract::ShowMaxButtons(bool maximized) {
  const auto show = [this](const QString& names, bool visible) {
    for (const QString& name : NamesOf(names))
      if (auto* button = qobject_cast<QWidget*>(FindSilently(name, Kind::SpButton))) button->setVisible(visible);
  };
  show(window_->MaximizedButtons, maximized);
  show(window_->NormalButtons, !maximized);
}

// ---- Splash ------------------------------------------------------------------------------------

void TSkStract::ShowSplash(const QString& value) {
  splashStep_ = 1;
  QString rest = value;
  const QString file = CutBefore(rest, QStringLiteral("*"));
  // A JPEG is named as it stands; other pictures are found beside the program.
  const bool jpeg = platform::LowerExtensionOf(file) == u".jpg";
  QImage picture;
  try {
    picture = LoadPackBitmap(jpeg ? file : ResolveProgramPath(file));
  } catch (const PictureError& error) {
    ShowError(QString::fromUtf8(error.what()));
    return;
  }
  if (!splash_)
    splash_ = std::make_unique<QLabel>(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  auto* label = static_cast<QLabel*>(splash_.get());
  label->setPixmap(QPixmap::fromImage(picture));
  label->resize(picture.size());
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    label->move(screen->geometry().center() - label->rect().center());
  if (!rest.isEmpty()) ReadSplashBar(rest);
  label->show();
  label->repaint();
  QCoreApplication::processEvents();
}

// The step and the bar's bounds, in this order; the first field that is no number ends the reading.
void TSkStract::ReadSplashBar(QString fields) {
  if (!splashBar_) {
    splashBar_ = new QProgressBar(splash_.get());
    splashBar_->setTextVisible(false);
    splashBar_->setRange(0, 100);
    splashBar_->setValue(0);
  }
  const QRect bounds = splashBar_->geometry();
  std::array<int, 5> values{splashStep_, bounds.x(), bounds.y(), bounds.width(), bounds.height()};
  for (int& value : values) {
    try {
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
  const int next = splashBar_->value() + splashStep_;
  splashBar_->setValue(next > 100 ? splashStep_ : next);
}

void TSkStract::CloseSplash() {
  splash_.reset();
}
