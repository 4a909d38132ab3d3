#include "html/HtmlKinds.h"

#include <QPointer>
#include <QWebEngineView>

#include "html/skHTML.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

// A command on the view its first parameter names; a miss is reported by the look-up.
void RegisterHtmlCommand(const QString& name, void (*run)(TSkHtml& view, RCommandCall& call)) {
  RegisterCommand(name, [run](RCommandCall& call) {
    if (TSkHtml* view = call.stract.Get<TSkHtml>(call.p1)) run(*view, call);
  });
}

// The same, only while the view is visible.
void RegisterVisibleHtmlCommand(const QString& name, void (*run)(TSkHtml& view)) {
  RegisterCommand(name, [run](RCommandCall& call) {
    TSkHtml* view = call.stract.Get<TSkHtml>(call.p1);
    if (view && view->isVisible()) run(*view);
  });
}

void MoveInHistory(TSkHtml& view, int step) {
  view.SetHistoryIndex(view.HistoryIndex() + step);
  view.SyncTrees(view.CurrentFile());
}

}  // namespace

void RegisterHtmlControls() {
  RegisterKind(RKindInfo{QStringLiteral("html"), Kind::Html, false,
                         [](TSkStract& stract, QWidget* master, const QString&) -> QWidget* {
                           auto* view = new TSkHtml(master);
                           const QPointer<TSkStract> owner(&stract);
                           view->OnAction = [owner](const RHelpAction& action) {
                             if (owner) owner->DoAction(action);
                           };
                           return view;
                         }});
  RegisterVisibleHtmlCommand(QStringLiteral("html_back"), [](TSkHtml& view) { MoveInHistory(view, 1); });
  RegisterVisibleHtmlCommand(QStringLiteral("html_forward"), [](TSkHtml& view) { MoveInHistory(view, -1); });
  RegisterVisibleHtmlCommand(QStringLiteral("html_copy"), [](TSkHtml& view) { view.CopySelection(); });
  RegisterVisibleHtmlCommand(QStringLiteral("html_sel_all"), [](TSkHtml& view) {
    view.Viewer()->setFocus();
    view.SelectAll();
  });
  RegisterHtmlCommand(QStringLiteral("html_load"), [](TSkHtml& view, RCommandCall& call) {
    view.SyncTrees(call.p2);
    view.LoadFile(call.p2);
  });
  RegisterHtmlCommand(QStringLiteral("html_go_top"), [](TSkHtml& view, RCommandCall&) { view.SetDocPosition(0); });
  RegisterHtmlCommand(QStringLiteral("html_go_history"), [](TSkHtml& view, RCommandCall& call) {
    view.SetHistoryIndex(ParseInteger(call.p2));
  });
}
