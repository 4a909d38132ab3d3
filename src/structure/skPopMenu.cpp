/*
 * Builds pop-up menus whose items carry action strings, and finds or removes items by those
 * strings. AddItem, InsertItem and DeleteAt change items_ and the menu's own actions together, so
 * the list follows the order shown on screen. The look-ups yield an index, with -1 for "not
 * found", which ItemAt and DeleteAt accept without harm.
 */
#include "structure/skPopMenu.h"

#include <QKeySequence>
#include <algorithm>

#include "structure/skHotKey.h"
#include "util/uUtils.h"

namespace {

// The Qt key of a virtual-key code, among the keys a shortcut text can name.
int QtKeyOfVirtualKey(int virtualKey) {
  // Built once, on the first call. VirtualKeyOf has no inverse table, so the loop below tries each
  // candidate through it. Return stands for code 13 and Tab for code 9, though two Qt keys map to
  // each.
  static const QList<int> candidates = [] {
    QList<int> keys;
    for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) keys.append(key);
    for (int key = Qt::Key_0; key <= Qt::Key_9; ++key) keys.append(key);
    for (int key = Qt::Key_F1; key <= Qt::Key_F24; ++key) keys.append(key);
    keys << Qt::Key_Backspace << Qt::Key_Tab << Qt::Key_Return << Qt::Key_Escape << Qt::Key_Space
         << Qt::Key_PageUp << Qt::Key_PageDown << Qt::Key_End << Qt::Key_Home << Qt::Key_Left << Qt::Key_Up
         << Qt::Key_Right << Qt::Key_Down << Qt::Key_Insert << Qt::Key_Delete;
    return keys;
  }();
  for (int key : candidates)
    if (VirtualKeyOf(key) == virtualKey) return key;
  return 0;
}

// Translates a shortcut code to Qt's own form: 16464 splits into key 80 and the Ctrl flag and
// becomes Ctrl+P. Code 0 gives an empty sequence, so an item with no valid shortcut shows none.
QKeySequence KeySequenceOf(std::uint16_t shortCut) {
  const int key = QtKeyOfVirtualKey(shortCut & 0xFF);
  if (key == 0) return {};
  int modifiers = 0;
  if (shortCut & kShortCutShift) modifiers |= Qt::SHIFT;
  if (shortCut & kShortCutCtrl) modifiers |= Qt::CTRL;
  if (shortCut & kShortCutAlt) modifiers |= Qt::ALT;
  return QKeySequence(key | modifiers);
}

QString ActionOf(const TSkItem& item) { return item.ActionText(); }
QString FavoriteKeyOf(const TSkItem& item) { return item.FavoriteKey; }

// Index of the first item whose text of that kind equals the text after both are lower-cased, or -1.
int IndexOfText(const QList<TSkItem*>& items, QString (*textOf)(const TSkItem&), const QString& text) {
  const QString wanted = text.toLower();
  for (int i = 0; i < items.size(); ++i)
    if (textOf(*items[i]).toLower() == wanted) return i;
  return -1;
}

}  // namespace

// Names the item itself as the sender, so whoever runs the action can tell which item was chosen.
std::optional<RHelpAction> TSkItem::EventAction(TSkStract&) {
  RHelpAction action;
  action.action = ActionText();
  action.sender = this;
  return action;
}

TSkPopMenu::TSkPopMenu(QWidget* parent) : QMenu(parent) {}

// The menu is the item's QObject parent and so owns it, but the item is not shown until the caller
// adds it. CaptionLength is read here, so it must be set before items are made.
TSkItem* TSkPopMenu::MakeItem(const QString& caption, const QString& action, const QString& shortCut) {
  auto* item = new TSkItem(ShortenAtWord(caption, CaptionLength), action, this);
  // The window's hot keys run the shortcut; the menu only shows it and takes it while it is open.
  item->setShortcut(KeySequenceOf(TextToShortCut(shortCut)));
  item->setShortcutContext(Qt::WidgetShortcut);
  return item;
}

TSkItem* TSkPopMenu::AddItem(const QString& caption, const QString& action, const QString& shortCut) {
  TSkItem* item = MakeItem(caption, action, shortCut);
  addAction(item);
  items_.append(item);
  return item;
}

TSkItem* TSkPopMenu::InsertItem(int index, const QString& caption, const QString& shortCut,
                                const QString& action) {
  if (items_.isEmpty()) return AddItem(caption, action, shortCut);
  TSkItem* item = MakeItem(caption, action, shortCut);
  // Any index is accepted: with 3 items, -1 becomes 0 and 9 becomes 3, which appends.
  const int position = std::clamp(index, 0, ItemCount());
  if (position == ItemCount())
    addAction(item);
  else
    insertAction(items_[position], item);
  // Comes after insertAction, which needs items_[position] to still be the item that the new one
  // goes before.
  items_.insert(position, item);
  return item;
}

TSkItem* TSkPopMenu::ItemAt(int index) const {
  return index >= 0 && index < ItemCount() ? items_[index] : nullptr;
}

// A failed search gives -1, which ItemAt turns into null.
TSkItem* TSkPopMenu::FindByAction(const QString& text) const {
  return ItemAt(IndexOfText(items_, ActionOf, text));
}

// Returns the index the item had before it was removed, or -1 when none matched and nothing was
// deleted.
int TSkPopMenu::DeleteByAction(const QString& text) {
  const int index = IndexOfText(items_, ActionOf, text);
  DeleteAt(index);
  return index;
}

int TSkPopMenu::DeleteByFavoriteKey(const QString& text) {
  const int index = IndexOfText(items_, FavoriteKeyOf, text);
  DeleteAt(index);
  return index;
}

void TSkPopMenu::DeleteAt(int index) {
  if (index < 0 || index >= ItemCount()) return;
  // Taken out of the list and the menu at once, although the object lives on until control returns
  // to the event loop; look-ups no longer find it meanwhile.
  TSkItem* item = items_.takeAt(index);
  removeAction(item);
  // The item may be the one whose click is running right now (a favourite deleting itself).
  item->deleteLater();
}

// Deletes from the end, so no remaining item has to move.
void TSkPopMenu::ClearItems() {
  while (!items_.isEmpty()) DeleteAt(ItemCount() - 1);
}
