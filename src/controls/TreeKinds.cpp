/*
 * Makes the two tree kinds known to the structure reader and binds command names to methods of the
 * tree classes. Each kind is registered with a function that creates the widget and wires its
 * signals to the structure object, plus the list of its key names. From then on user input flows
 * from the tree to ControlEvent or KeyEvent, while commands flow the other way, from a call's
 * parameters to the target tree.
 */
#include "controls/TreeKinds.h"

#include <mutex>

#include "controls/skTreeView.h"
#include "controls/skTreeViewEx.h"
#include "structure/TargetCommands.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

void RegisterKinds() {
  RegisterKind(RKindInfo{QStringLiteral("tree"), Kind::Tree, false,
                         [](TSkStract& stract, QWidget* master, const QString&) -> QWidget* {
                           auto* tree = new TSkTree(master);
                           SetThemeObject(tree, QStringLiteral("default"));
                           // The structure object is the connection's context, so Qt drops the
                           // connection when either it or the tree is destroyed, and the captured
                           // reference and pointer are not used after that.
                           QObject::connect(tree, &TSkTree::treeClick, &stract,
                                            [tree, &stract] { stract.ControlEvent(tree); });
                           return tree;
                         },
                         TSkTree::Keys().keys()});
  RegisterKind(RKindInfo{QStringLiteral("tree_ex"), Kind::TreeEx, false,
                         [](TSkStract& stract, QWidget* master, const QString&) -> QWidget* {
                           auto* tree = new TSkTreeEx(master);
                           QObject::connect(tree, &QTreeWidget::itemClicked, &stract,
                                            [tree, &stract] { stract.ControlEvent(tree); });
                           // Selection moved by keyboard or by code raises no itemClicked, so it
                           // is reported from here; a click on the item already selected changes
                           // no selection and is reported only by the connection above.
                           QObject::connect(tree, &QTreeWidget::itemSelectionChanged, &stract,
                                            [tree, &stract] {
                                              // Clearing the selection emits this signal too, but
                                              // then there is no chosen item to act on.
                                              if (!tree->selectedItems().isEmpty()) stract.ControlEvent(tree);
                                            });
                           QObject::connect(tree, &TSkTreeEx::keyDown, &stract,
                                            [tree, &stract](int keyCode) { stract.KeyEvent(tree, keyCode); });
                           return tree;
                         },
                         TSkTreeEx::Keys().keys()});
}

// Each handler takes a TSkTreeEx, so these names are kept apart from the tree_ commands, whose
// handlers take a TSkTree. A method that both classes offer, such as SelectNext, is therefore
// registered twice under different names.
void RegisterTreeExCommands() {
  using X = TSkTreeEx;
  RegisterTargetCommand<X>(QStringLiteral("treeex_go"),
                           [](X& t, const RCommandCall& c) { t.GoToLink(c.p2); });
  RegisterTargetCommand<X>(QStringLiteral("treeex_check_all"),
                           [](X& t, const RCommandCall&) { t.CheckAll(); });
  RegisterTargetCommand<X>(QStringLiteral("treeex_un_check_all"),
                           [](X& t, const RCommandCall&) { t.UncheckAll(); });
  RegisterTargetCommand<X>(QStringLiteral("treeex_show_or_hide"),
                           [](X& t, const RCommandCall&) { t.ShowOrHide(); });
  RegisterTargetCommand<X>(QStringLiteral("treeex_next"), [](X& t, const RCommandCall&) { t.SelectNext(); });
  RegisterTargetCommand<X>(QStringLiteral("treeex_prev"), [](X& t, const RCommandCall&) { t.SelectPrev(); });
  RegisterTargetCommand<X>(QStringLiteral("treeex_add_favorite"), [](X& t, const RCommandCall& c) {
    // An empty entry means there is nothing to add, and the favorites stay untouched.
    if (const QString entry = t.FavoriteEntry(); !entry.isEmpty()) c.stract.AddFavorite(entry);
  });
}

void RegisterTreeCommands() {
  using T = TSkTree;
  RegisterTargetCommand<T>(QStringLiteral("tree_go_history"),
                           [](T& t, const RCommandCall& c) { t.GoHistory(ParseInteger(c.p2)); });
  // History positions grow towards older pages: from position 2, back asks for 3 and forward asks
  // for 1. The result is passed on unclamped, so forward from 0 asks for -1.
  RegisterTargetCommand<T>(QStringLiteral("tree_back"),
                           [](T& t, const RCommandCall&) { t.GoHistory(t.HistoryPos() + 1); });
  RegisterTargetCommand<T>(QStringLiteral("tree_forward"),
                           [](T& t, const RCommandCall&) { t.GoHistory(t.HistoryPos() - 1); });
  RegisterTargetCommand<T>(QStringLiteral("tree_go"), [](T& t, const RCommandCall& c) { t.GoToLink(c.p2); });
  RegisterTargetCommand<T>(QStringLiteral("tree_show_or_hide"),
                           [](T& t, const RCommandCall&) { t.ShowOrHide(); });
  RegisterTargetCommand<T>(QStringLiteral("tree_next"), [](T& t, const RCommandCall&) { t.SelectNext(); });
  RegisterTargetCommand<T>(QStringLiteral("tree_prev"), [](T& t, const RCommandCall&) { t.SelectPrev(); });
  RegisterTargetCommand<T>(QStringLiteral("tree_expand"), [](T& t, const RCommandCall&) { t.ExpandAll(); });
  RegisterTargetCommand<T>(QStringLiteral("tree_collapse"),
                           [](T& t, const RCommandCall&) { t.CollapseAll(); });
  RegisterTargetCommand<T>(QStringLiteral("tree_add_favorite"), [](T& t, const RCommandCall& c) {
    if (const QString entry = t.FavoriteEntry(); !entry.isEmpty()) c.stract.AddFavorite(entry);
  });
  RegisterTargetCommand<T>(QStringLiteral("tree_del_favorite"), [](T& t, const RCommandCall& c) {
    // Deletion identifies the favorite by FavoriteValue, while adding passes FavoriteEntry; the
    // two are separate strings and must not be swapped.
    if (const QString value = t.FavoriteValue(); !value.isEmpty()) c.stract.DeleteFavorite(value);
  });
}

}  // namespace

// Repeated calls, also from several threads, register everything just once. If a registration
// throws, the flag stays unset and the next call starts again from the first step.
void RegisterTreeControls() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterKinds();
    RegisterTreeExCommands();
    RegisterTreeCommands();
  });
}
