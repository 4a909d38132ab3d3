// Loading a structure file: the form, menu and object passes, the objects they make and the keys
// of their sections, and what is reported when the load ends.
#include <QFile>
#include <QHash>
#include <QPalette>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStackedWidget>
#include <algorithm>

#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "platform/Messages.h"
#include "structure/AnchorLayout.h"
#include "structure/KeyErrors.h"
#include "structure/ObjectSweep.h"
#include "structure/skForm.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

// The type names are lower case because TypeOf lower-cases what the file says, so "Form" and
// "FORM" both match.
const QString kForm = QStringLiteral("form");
const QString kPopMenu = QStringLiteral("pop_menu");
const QString kHotKey = QStringLiteral("hot_key");
const QString kNone = QStringLiteral("none");

// Where the children of a container go.
QWidget* ChildParentOf(QWidget* container) {
  // A widget that is no ISkControl, or whose ChildParent is null, holds its children itself.
  auto* control = dynamic_cast<ISkControl*>(container);
  QWidget* inner = control ? control->ChildParent() : nullptr;
  return inner ? inner : container;
}

// Children made after their parent is on screen must be shown; the others show with the parent.
void ShowUnlessHidden(QWidget* control) {
  // An explicit show or hide sets this attribute, so a control hidden by one of its keys stays
  // hidden here.
  if (!control->testAttribute(Qt::WA_WState_ExplicitShowHide)) control->show();
}

}  // namespace

// Keeps the file's order and number of lines, but a repeated name takes the value of its first
// line: "Left=1" and then "left=5" give left=1 twice. Names compare without case. A line with no
// equals sign becomes both name and value, since left(-1) and mid(0) return the whole text.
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

// The built-in structure is read only when one is named and the pack lacks the file. It still
// carries fileName_ as its name. A built-in resource that cannot be opened ends the program.
std::unique_ptr<TPakIniFile> TSkStract::ReadStructureFile() {
  usesBuiltIn_ = !builtInStructure_.isEmpty() && !PackFileExists(fileName_);
  if (!usesBuiltIn_) return std::make_unique<TPakIniFile>(fileName_);
  QFile resource(builtInStructure_);
  if (!resource.open(QIODevice::ReadOnly))
    qFatal("the built-in structure %s is missing", qPrintable(builtInStructure_));
  return std::make_unique<TPakIniFile>(fileName_, SplitTextLines(QString::fromUtf8(resource.readAll())));
}

// Runs the passes in a fixed order, each taking its own types out of entries so that ObjectPass
// gets what remains. A KeyError that arrives here skips the remaining passes but keeps what they
// had built, and the load still ends through FinishLoading.
void TSkStract::LoadStructure() {
  ini_ = ReadStructureFile();
  const QStringList sections = ini_->Sections();
  if (sections.isEmpty()) {
    platform::ShowMessage(platform::MessageKind::Plain, QStringLiteral("Нету данных в ") + fileName_ +
                                                            QStringLiteral(". Это безусловно End..."));
    // An empty structure also has to finish, or painting would stay suspended and the hooks
    // unbound.
    FinishLoading();
    return;
  }
  QList<RSectionEntry> entries;
  entries.reserve(sections.size());
  for (const QString& section : sections)
    entries.append({section, ini_->ReadString(section, QStringLiteral("master"))});
  try {
    // Forms come first because ObjectPass needs the formName_, pageColour_ and pages they set up.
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
QStringList TSkStract::TakeEntriesOfType(QList<RSectionEntry>& entries, const QString& type) const {
  // Splits the list in two and writes the rest back, both halves in file order, so a later pass
  // cannot meet a taken entry again.
  QStringList taken;
  QList<RSectionEntry> others;
  for (const RSectionEntry& entry : entries) {
    if (TypeOf(entry.name) == type)
      taken.append(entry.name);
    else
      others.append(entry);
  }
  entries = std::move(others);
  return taken;
}

// Gives each form section a page of the one window. With several forms, formName_ and pageIndex_
// end up describing the last. A form without a color key leaves pageColour_ as the form before it
// set it.
void TSkStract::FormPass(QList<RSectionEntry>& entries) {
  for (const QString& name : TakeEntriesOfType(entries, kForm)) {
    const QString colour = ini_->ReadString(name, QStringLiteral("color"));
    formName_ = name.toLower();
    MakeObject(window_, name, kForm);
    if (!colour.isEmpty()) {
      Guarded(name, QStringLiteral("color"), [&] { pageColour_ = ParseColor(colour); });
      window_->PageColour = pageColour_;
    }
    // The first form uses the page that EnsureNotebook makes. Later ones are named by the page
    // count before adding: with one page present the second form gets "p1", the third "p2".
    if (!window_->Notebook())
      window_->EnsureNotebook();
    else
      window_->AddPage(QStringLiteral("p%1").arg(window_->Notebook()->count()));
    pageIndex_ = window_->ActivePageIndex();
  }
}

void TSkStract::MenuPass(QList<RSectionEntry>& entries) {
  for (const QString& name : TakeEntriesOfType(entries, kPopMenu)) MakeObject(window_, name, kPopMenu);
}

void TSkStract::ObjectPass(const QList<RSectionEntry>& entries) {
  if (entries.isEmpty()) return;
  // Hot keys and sections of type none make no widget, so they need no page to stand on.
  const bool holdsControls = std::any_of(entries.cbegin(), entries.cend(), [this](const RSectionEntry& e) {
    const QString type = TypeOf(e.name);
    return type != kHotKey && type != kNone;
  });
  // Without a form section there would be no page to parent the controls to, so an empty one is
  // made and the load goes on.
  if (formName_.isEmpty() && holdsControls) {
    window_->EnsureNotebook();
    pageIndex_ = window_->ActivePageIndex();
    ShowError(QStringLiteral("Нет раздела с type=form: объекты помещены на пустую страницу окна"));
  }
  QList<QWidget*> childParents(entries.size(), nullptr);  // where each container's children go
  // The callback's result tells the sweep whether the entry can hold others. A container index has
  // to belong to an entry already built with a true result, as its childParents slot is null until
  // then.
  const RSweepLeftovers leftovers = SweepObjects(entries, formName_, [&](int index, int container) {
    const QString& name = entries[index].name;
    const bool onPage = container == kOnPage;
    QWidget* master = onPage ? CurrentPage() : childParents[container];
    auto* made = qobject_cast<QWidget*>(MakeObject(master, name, TypeOf(name)));
    // Runs for each object placed on the page; after the first one ApplyPageColour finds the
    // colour in place and returns.
    if (onPage) ApplyPageColour(master);
    if (made) childParents[index] = ChildParentOf(made);
    return made != nullptr;
  });
  ReportUnbuilt(QStringLiteral("Объекты не созданы: их master не найден или не может содержать объекты:"),
                leftovers.unplaced);
  ReportUnbuilt(QStringLiteral("Объекты не созданы вместе со всем, что в них: они вложены глубже %1 уровней:")
                    .arg(kMaxNesting),
                leftovers.tooDeep);
}

void TSkStract::ReportUnbuilt(const QString& why, const QList<RSectionEntry>& entries) {
  if (entries.isEmpty()) return;
  QStringList lines{why};
  for (const RSectionEntry& entry : entries)
    lines.append(QStringLiteral("%1 (master=%2)").arg(entry.name, entry.master));
  ShowError(lines.join(QStringLiteral("\r\n")));
}

void TSkStract::ApplyPageColour(QWidget* page) const {
  // An invalid pageColour_ means no form gave a colour, and the page keeps its inherited palette.
  if (!page || !pageColour_.isValid() || page->palette().color(QPalette::Window) == pageColour_) return;
  QPalette palette = page->palette();
  palette.setColor(QPalette::Window, pageColour_);
  page->setPalette(palette);
  // A child widget does not paint its palette's Window colour by itself; without this the new
  // colour would not show.
  page->setAutoFillBackground(true);
}

// Common end of complete, empty and broken-off loads. The position is restored before painting
// resumes, so the window is not drawn at its old place first; a position that cannot be converted
// is reported and does not stop the steps after it.
void TSkStract::FinishLoading() {
  if (closeSplash_)
    CloseSplash();
  else if (splashBar_)
    ShowSplashBarFull();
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

// ---- Objects ---------------------------------------------------------------------------------

QObject* TSkStract::MakeObject(QWidget* master, const QString& name, const QString& type) {
  if (type == kForm) {
    // A form section makes no object; its keys are applied to the existing window.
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
    ShowError(QStringLiteral("MakeObject. Объект ") + name + QStringLiteral(" имеет неизвестный тип ") +
              type);
    return nullptr;
  }
  QWidget* control = MakeControl(master, name, *kind);
  return kind->container ? control : nullptr;
}

QWidget* TSkStract::MakeControl(QWidget* master, const QString& name, const RKindInfo& kind) {
  QWidget* control = kind.create(*this, master, name);
  if (!control) return nullptr;
  control->setObjectName(name);
  // The guard fires when the function is left, so this registration comes after the control's
  // keys, AfterKeys and showing.
  const auto registered = qScopeGuard([&] { Register(control, kind.kind, name); });
  SetProperty(control, name, kind.name);
  // Called once the whole section has been applied, for work that depends on several keys
  // together, and before the control is shown.
  if (auto* skControl = dynamic_cast<ISkControl*>(control)) skControl->AfterKeys(*this, name);
  ShowUnlessHidden(control);
  return control;
}

void TSkStract::SetProperty(QObject* control, const QString& name, const QString& type) {
  // Counts sections without keys too, so the splash progress moves for them as well.
  SplashStep();
  const KeyList keys = SectionKeys(name);
  if (keys.isEmpty()) return;
  auto* widget = qobject_cast<QWidget*>(control);
  const bool anchored = widget && !widget->isWindow();
  // Anchors are lifted while the keys are applied and put back at the end only if the keys set
  // none; anchors from the section win over the remembered ones. Top-level windows are left out.
  const int remembered = anchored ? AnchorsOf(widget) : 0;
  if (anchored) SetAnchors(widget, 0);
  if (widget) ApplyCommonKeys(widget, name, keys);
  if (type == kForm) {
    ApplyFormKeys(name, keys);
  } else if (auto* skControl = dynamic_cast<ISkControl*>(control)) {
    // Each key has its own Guarded call, which gives it the section and key name. The control
    // receives the common keys as well, after ApplyCommonKeys has handled them.
    for (const RKey& key : keys)
      Guarded(name, key.name, [&] { skControl->ApplyKey(*this, key.name, key.value); });
  }
  if (anchored && remembered != 0 && AnchorsOf(widget) == 0) SetAnchors(widget, remembered);
}
