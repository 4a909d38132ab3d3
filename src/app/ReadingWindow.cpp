// The reading window: a text linked from a test question, in a window widened until the text fits.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScreen>

#include "app/uMain.h"
#include "html/skHTML.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"

namespace {

constexpr int kWidenStep = 5;
// The page may be this much wider than its view before the window is widened.
constexpr int kWidthSlack = 20;
constexpr int kViewportWaitMs = 2000;
// The learner waits while the window widens: a slow page stops the widening rather than the window.
constexpr int kWidenTimeLimitMs = 5000;

bool TooNarrow(const RScrollState& state) { return state.clientWidth < state.width - kWidthSlack; }

// The page learns of a resized view a moment later; false when it never does.
bool WaitForViewportChange(THtmlEx& view, int oldClientWidth) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kViewportWaitMs) {
    if (!view.UpdateScrollState()) return false;
    if (view.ScrollState().clientWidth != oldClientWidth) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return false;
}

// Wider by steps until the page fits, but never wider than the screen: a page that grows with its
// view would otherwise widen the window without end.
void WidenUntilThePageFits(TSkForm& form, TSkHtml& view) {
  const int widest = form.screen() ? form.screen()->availableGeometry().width() : form.width();
  if (!view.UpdateScrollState()) return;
  QElapsedTimer widening;
  widening.start();
  while (TooNarrow(view.ScrollState()) && form.width() + kWidenStep <= widest &&
         widening.elapsed() < kWidenTimeLimitMs) {
    const int before = view.ScrollState().clientWidth;
    form.resize(form.width() + kWidenStep, form.height());
    form.SyncClientGeometry();
    if (!WaitForViewportChange(view, before)) return;
    view.SyncScrollBars();
  }
}

}  // namespace

void TfrmMain::ShowReadingWindow(const QString& fileName) {
  QPointer<TfrmFORM> form = new TfrmFORM(this);
  {
    // struct_read.txt switches the resize action on itself (action_resize=1): this interpreter has no
    // owner, so those actions go nowhere.
    TSkStract structure(form, QStringLiteral("struct_read.txt"));
    structure.LoadStructure();
    // Shown before it is widened: a hidden view's page keeps the width it had.
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
    if (TSkHtml* view = structure.Get<TSkHtml>(QStringLiteral("html"))) {
      view->LoadFile(fileName);
      view->WaitUntilLoaded();
      WidenUntilThePageFits(*form, *view);
    }
    // Closed by the learner while it was still widening: it must not come back.
    if (form->isVisible()) form->exec();
  }
  delete form.data();
}
