/*
 * Registers the control kinds drawn by the web engine and the commands that act on views and Flash
 * players. A kind goes in with a factory, which makes its control inside a window, and with the
 * list of its keys, which is known before any control exists. A command goes in as a lambda that
 * receives the target control and the call's parameters, and mostly just forwards to a method of
 * that control. RegisterHtmlControls runs all of this once per process.
 */
#include "html/HtmlKinds.h"

#include <QPointer>
#include <QSet>
#include <QWebEngineView>
#include <algorithm>
#include <mutex>

#include "html/WindowTextSize.h"
#include "html/skFlash.h"
#include "html/skHTML.h"
#include "html/skHtmlGrid.h"
#include "html/skListImg.h"
#include "pack/uIniFiles.h"
#include "structure/TargetCommands.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

// Every kind this unit registers draws in the web engine.
QSet<QString>& WebKindNames() {
  // Created on first use, so it does not depend on the order in which static objects are
  // initialised.
  static QSet<QString> names;
  return names;
}

void RegisterWebKind(RKindInfo info) {
  // The name is copied before info is moved from; in the other order the set could receive an
  // emptied string.
  WebKindNames().insert(info.name);
  RegisterKind(std::move(info));
}

void MoveInHistory(TSkHtml& view, int step) {
  // Higher indexes are older pages, so html_back passes 1 and html_forward -1: from index 2 they
  // ask for 3 and 1. CurrentFile is read only after the move.
  view.SetHistoryIndex(view.HistoryIndex() + step);
  view.SyncTrees(view.CurrentFile());
}

// Views, strips and Flash players run their actions themselves; prepare, when given, fits the new
// control to its window.
template <class T>
void RegisterSelfActingKind(const QString& name, bool container = false,
                            void (*prepare)(TSkStract&, T&) = nullptr) {
  RegisterWebKind(RKindInfo{name, T::kKind, container,
                         [prepare](TSkStract& stract, QWidget* master, const QString&) -> QWidget* {
                           auto* control = new T(master);
                           // The control's handler may be called after the window structure is
                           // gone; the QPointer is null by then and the action is dropped.
                           const QPointer<TSkStract> owner(&stract);
                           control->OnAction = [owner](const RHelpAction& action) {
                             if (owner) owner->DoAction(action);
                           };
                           if (prepare) prepare(stract, *control);
                           return control;
                         },
                         T::Keys().keys()});
}

// The parameters after the view's name, "*" included: a text to find may hold one.
QString TextAfterTarget(const RCommandCall& call) {
  // For the parameters "view*2*3" this gives "2*3"; without a "*" it gives an empty text.
  return call.command.parameterText.toString().section(QLatin1Char('*'), 1);
}

// A table sends no actions. It is made with rebuilding off, so that the keys of its section build
// it once, when AfterKeys turns rebuilding on.
void RegisterHtmlGridKind() {
  RegisterWebKind(RKindInfo{QStringLiteral("html_grid"), TskHtmlGrid::kKind, false,
                         [](TSkStract&, QWidget* master, const QString&) -> QWidget* {
                           auto* table = new TskHtmlGrid(master);
                           table->SetUpdateOn(false);
                           return table;
                         },
                         TskHtmlGrid::Keys().keys()});
}

void RegisterViewCommands() {
  // Moving, copying and selecting only while the view is visible.
  const TargetState visible = TargetState::VisibleOnly;
  RegisterTargetCommand<TSkHtml>(QStringLiteral("html_back"), visible,
                                 [](TSkHtml& view, RCommandCall&) { MoveInHistory(view, 1); });
  RegisterTargetCommand<TSkHtml>(QStringLiteral("html_forward"), visible,
                                 [](TSkHtml& view, RCommandCall&) { MoveInHistory(view, -1); });
  RegisterTargetCommand<TSkHtml>(QStringLiteral("html_copy"), visible,
                                 [](TSkHtml& view, RCommandCall&) { view.CopySelection(); });
  RegisterTargetCommand<TSkHtml>(QStringLiteral("html_sel_all"), visible, [](TSkHtml& view, RCommandCall&) {
    // Focus goes to the engine's view first, so that keys pressed after the command go to the
    // page.
    view.Viewer()->setFocus();
    view.SelectAll();
  });
  RegisterTargetCommand<TSkHtml>(QStringLiteral("html_load"), [](TSkHtml& view, RCommandCall& call) {
    // The trees follow the name given in the command and are synced before the load, unlike in
    // MoveInHistory, which asks the view for its file afterwards.
    view.SyncTrees(call.p2);
    view.LoadFile(call.p2);
  });
  RegisterTargetCommand<TSkHtml>(QStringLiteral("html_go_top"),
                                 [](TSkHtml& view, RCommandCall&) { view.SetDocPosition(0); });
  RegisterTargetCommand<TSkHtml>(QStringLiteral("html_go_history"), [](TSkHtml& view, RCommandCall& call) {
    // The number is an absolute history index, where html_back and html_forward count from the
    // current one.
    view.SetHistoryIndex(ParseInteger(call.p2));
  });
  RegisterTargetCommand<TSkHtml>(QStringLiteral("html_find"), [](TSkHtml& view, RCommandCall& call) {
    view.FindInPage(TextAfterTarget(call));
  });
  RegisterTargetCommand<TSkHtml>(QStringLiteral("html_find_next"),
                                 [](TSkHtml& view, RCommandCall&) { view.FindNext(); });
  RegisterTargetCommand<TSkHtml>(QStringLiteral("html_zoom"), [](TSkHtml& view, RCommandCall& call) {
    view.ChooseTextSize(ParseInteger(call.p2));
  });
}

void RegisterFlashCommands() {
  RegisterTargetCommand<TSkFlash>(QStringLiteral("flash_load"),
                                  [](TSkFlash& flash, RCommandCall& call) { flash.LoadMovie(call.p2); });
  RegisterTargetCommand<TSkFlash>(QStringLiteral("flash_play"),
                                  [](TSkFlash& flash, RCommandCall&) { flash.PlayFlash(); });
  RegisterTargetCommand<TSkFlash>(QStringLiteral("flash_pause"),
                                  [](TSkFlash& flash, RCommandCall&) { flash.PauseFlash(); });
  RegisterTargetCommand<TSkFlash>(QStringLiteral("flash_stop"),
                                  [](TSkFlash& flash, RCommandCall&) { flash.StopFlash(); });
  RegisterTargetCommand<TSkFlash>(QStringLiteral("flash_view"),
                                  [](TSkFlash& flash, RCommandCall&) { flash.ViewExternally(); });
}

}  // namespace

void RegisterHtmlControls() {
  // Later calls return without registering anything twice, and a call from another thread waits
  // until the first has finished.
  static std::once_flag once;
  std::call_once(once, [] {
    // The html kind alone has a prepare step, run on each new view before the factory returns it.
    RegisterSelfActingKind<TSkHtml>(QStringLiteral("html"), false, [](TSkStract& stract, TSkHtml& view) {
      FollowWindowTextSize(stract, view);
    });
    RegisterSelfActingKind<TListImg>(QStringLiteral("list_img"));
    RegisterSelfActingKind<TSkFlash>(QStringLiteral("flash"), true);
    RegisterHtmlGridKind();
    RegisterViewCommands();
    RegisterFlashCommands();
  });
}

bool HoldsWebKind(const TIniText& structure) {
  // WebKindNames is filled only by registration; without this call an early check would find an
  // empty set and answer false for every structure.
  RegisterHtmlControls();
  const QStringList sections = structure.Sections();
  return std::any_of(sections.cbegin(), sections.cend(), [&structure](const QString& section) {
    // The type is lowered but the registered names are not, so "HTML" matches "html", while a kind
    // registered with a capital letter would never match here.
    return WebKindNames().contains(structure.ReadString(section, QStringLiteral("type")).toLower());
  });
}
