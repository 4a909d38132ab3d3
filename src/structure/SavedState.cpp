// What the interpreter keeps in the registry: values under the form's reg_dat path, the window's
// position, and the favourites (bookmarks kept in the favourite menus); and the history menus.
#include <QStringList>
#include <utility>

#include "platform/Registry.h"
#include "structure/LinkedViews.h"
#include "structure/skCommand.h"
#include "structure/skForm.h"
#include "structure/skPopMenu.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

constexpr int kFavoriteLimit = 20;
// ReadFavorite looks one index beyond what SaveFavorites writes.
constexpr int kHighestStoredIndex = kFavoriteLimit;

QString FavoriteValueName(int index) { return QStringLiteral("favorite_%1").arg(index); }

// An entry "caption=value": split at its first "="; without one, all of it is the caption.
struct RFavorite {
  QString caption;
  QString value;
};

RFavorite SplitFavorite(const QString& entry) {
  QString value = entry;
  const QString caption = CutBefore(value, QStringLiteral("="));
  return {caption, value};
}

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The first entry whose value is the given one; -1 when none is.
qsizetype IndexOfValue(const QStringList& entries, const QString& value) {
  for (qsizetype i = 0; i < entries.size(); ++i)
    if (SameText(SplitFavorite(entries[i]).value, value)) return i;
  return -1;
}

void RunOnClick(TSkStract& stract, TSkItem* item) {
  QObject::connect(item, &QAction::triggered, &stract, [&stract, item] { stract.ControlEvent(item); });
}

// Puts the favourite right after the menu's first group, replacing the favourite of the same target;
// false when the menu cannot hold favourites (reported).
bool AddFavoriteItem(TSkStract& stract, TSkPopMenu& menu, const QString& menuName,
                     const RFavorite& favorite) {
  if (menu.GlobalAction.isEmpty()) {
    stract.ShowError(menuName +
                     QStringLiteral(".AddFavorite. Пропишите в меню glob_action для работы избранного"));
    return false;
  }
  // "nil": the value is the item's own action. Fixed items never carry a favourite key, so they stay.
  const bool ownAction = SameText(menu.GlobalAction, QStringLiteral("nil"));
  const QString action =
      ownAction ? favorite.value : SubstituteValue(menu.GlobalAction, favorite.value, true);
  if (!favorite.value.isEmpty()) menu.DeleteByFavoriteKey(favorite.value);
  TSkItem* item = menu.InsertItem(menu.HeadCount, favorite.caption, QString(), action);
  item->FavoriteKey = favorite.value;
  RunOnClick(stract, item);
  if (menu.ItemCount() > menu.HeadCount + menu.TailCount + kFavoriteLimit)
    menu.DeleteAt(menu.ItemCount() - menu.TailCount - 1);
  return true;
}

TSkItem* AddHistoryItem(TSkStract& stract, TSkPopMenu& menu, const QString& caption, const QString& action) {
  TSkItem* item = menu.AddItem(caption, action, QString());
  RunOnClick(stract, item);
  return item;
}

// An html view offers its older pages (after the one shown) and its newer ones (before it).
void FillFromHtml(TSkStract& stract, TSkPopMenu& menu, const ISkHtmlHistory& view) {
  const auto addRange = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      const QString action = QStringLiteral("html_go_history*%1*%2//").arg(menu.HistoryTarget).arg(i) +
                             SubstituteValue(menu.GlobalAction, view.HistoryFile(i), true);
      AddHistoryItem(stract, menu, view.HistoryTitle(i), action);
    }
  };
  if (menu.HistoryBack) addRange(view.HistoryIndex() + 1, view.HistoryCount() - 1);
  if (menu.HistoryForward) addRange(0, view.HistoryIndex() - 1);
}

// A tree offers its older visits, its newer ones, or all of them with the current one checked.
void FillFromTree(TSkStract& stract, TSkPopMenu& menu, const ISkTreeHistory& tree) {
  const auto addRange = [&](int first, int last, bool checkCurrent) {
    for (int i = first; i <= last; ++i) {
      if (!tree.HistoryNodeExists(i)) continue;
      const QString action = QStringLiteral("tree_go_history*%1*%2").arg(menu.HistoryTarget).arg(i);
      TSkItem* item = AddHistoryItem(stract, menu, tree.HistoryCaption(i), action);
      if (!checkCurrent) continue;
      item->setCheckable(true);
      item->setChecked(tree.IsHistoryNodeSelected(i));
    }
  };
  if (menu.HistoryBack) addRange(tree.HistoryPos() + 1, tree.HistoryCount() - 1, false);
  if (menu.HistoryForward) addRange(0, tree.HistoryPos() - 1, false);
  if (menu.HistoryAll) addRange(0, tree.HistoryCount() - 1, true);
}

}  // namespace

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

bool TSkStract::FillHistoryMenu(TSkPopMenu* menu) {
  if (!menu || !(menu->HistoryBack || menu->HistoryForward || menu->HistoryAll)) return false;
  menu->ClearItems();
  if (auto* view = dynamic_cast<ISkHtmlHistory*>(FindSilently(menu->HistoryTarget, Kind::Html)))
    FillFromHtml(*this, *menu, *view);
  else if (auto* tree = dynamic_cast<ISkTreeHistory*>(FindSilently(menu->HistoryTarget, Kind::Tree)))
    FillFromTree(*this, *menu, *tree);
  return true;
}

void TSkStract::AddFavorite(const QString& entry) {
  if (favoriteMenus_.isEmpty()) {
    ShowError(QStringLiteral("AddFavorite. Укажите меню которое хранит избранное (favorite)"));
    return;
  }
  QStringList& favorites = favorites_ ? *favorites_ : favorites_.emplace();
  for (const QString& known : favorites)
    if (SameText(known, entry)) return;
  const RFavorite favorite = SplitFavorite(entry);
  // A bookmark of the same target under another caption gives way, in the list as in the menus.
  if (!favorite.value.isEmpty()) {
    const qsizetype sameTarget = IndexOfValue(favorites, favorite.value);
    if (sameTarget >= 0) favorites.removeAt(sameTarget);
  }
  favorites.prepend(entry);
  if (favorites.size() > kFavoriteLimit) favorites.removeLast();
  for (const QString& name : favoriteMenus_.split(u';', Qt::SkipEmptyParts)) {
    auto* menu = Get<TSkPopMenu>(name);
    if (menu && !AddFavoriteItem(*this, *menu, name, favorite)) break;
  }
}

void TSkStract::DeleteFavorite(const QString& value) {
  if (!favorites_ || value.isEmpty()) return;
  const qsizetype index = IndexOfValue(*favorites_, value);
  if (index < 0) return;
  favorites_->removeAt(index);
  for (const QString& name : favoriteMenus_.split(u';', Qt::SkipEmptyParts))
    if (auto* menu = Get<TSkPopMenu>(name)) menu->DeleteByFavoriteKey(value);
}

void TSkStract::ReadFavorite() {
  if (favoriteMenus_.isEmpty()) return;
  if (registryPath_.isEmpty()) {
    ShowError(QStringLiteral("ReadFavorite. Укажите путь в реестре (reg_dat для form)"));
    return;
  }
  platform::RegistryStore::User().CreateKey(registryPath_);
  // From the highest index down, so that index 0 ends up first.
  for (int i = kHighestStoredIndex; i >= 0; --i) {
    const QString entry = ReadReg(FavoriteValueName(i));
    if (!entry.isEmpty()) AddFavorite(entry);
  }
}

// Stops at the first value it cannot write: the message says why once, and the values not yet
// rewritten keep the favourites stored before.
void TSkStract::SaveFavorites() {
  if (!favorites_) return;
  const QStringList favorites = *std::exchange(favorites_, std::nullopt);
  for (qsizetype i = 0; i < favorites.size(); ++i)
    if (!WriteReg(FavoriteValueName(static_cast<int>(i)), favorites[i])) return;
  if (registryPath_.isEmpty()) return;
  platform::RegistryStore& store = platform::RegistryStore::User();
  for (int i = static_cast<int>(favorites.size()); i < kFavoriteLimit; ++i) {
    const QString name = FavoriteValueName(i);
    if (!store.ReadString(registryPath_, name)) continue;
    if (!store.DeleteValue(registryPath_, name)) {
      ShowError(QStringLiteral("WriteReg. ") + store.LastError());
      return;
    }
  }
}
