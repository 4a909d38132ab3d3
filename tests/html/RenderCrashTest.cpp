// A view whose render process dies: the page comes back where it was scrolled, once; a page that
// takes the new process down as well is replaced by a line that says so.
#include <QSignalSpy>
#include <QWebEnginePage>
#include <csignal>

#include "HtmlFixture.h"

namespace {

using RenderCrashTest = HtmlFixture;

const QString kReloaded = QStringLiteral("Страница перестала отвечать и загружена заново.");

// Kills the view's render process and waits until the view has a page again.
bool KillRenderProcess(THtmlEx& view) {
  const qint64 pid = view.Page()->renderProcessPid();
  if (pid <= 0 || ::kill(static_cast<pid_t>(pid), SIGKILL) != 0) return false;
  return WaitForCondition([&] { return view.Page()->renderProcessPid() != pid && !view.IsLoading(); }, 15000);
}

TEST_F(RenderCrashTest, ThePageComesBackWhereItWasAndTheLearnerIsToldOnce) {
  Write("content/big.htm",
        "<html><head><title>Глава</title></head><body style=\"margin:0\"><div style=\"height:5000px\">"
        "</div></body></html>");
  THtmlEx& view = MakeView(600, 400);
  Load(view, "content\\big.htm");
  view.SetDocPosition(1200);
  ASSERT_TRUE(WaitFor([&] { return Js(view, "window.scrollY").toInt() == 1200; }));
  ASSERT_TRUE(view.UpdateScrollState());  // no report of the page is still on its way
  QSignalSpy reloaded(&view, &THtmlEx::reloadedAfterCrash);
  ASSERT_TRUE(KillRenderProcess(view));
  ASSERT_TRUE(!reloaded.isEmpty() || reloaded.wait(5000));
  EXPECT_EQ(view.CurrentFile(), ProgramFolder() + "content\\big.htm");
  EXPECT_EQ(Js(view, "document.title").toString(), QStringLiteral("Глава"));
  EXPECT_EQ(Js(view, "window.scrollY").toInt(), 1200);
  EXPECT_EQ(view.History().Count(), 1) << "no new history entry";
  EXPECT_EQ(messages_.Texts(), QStringList{kReloaded});
}

TEST_F(RenderCrashTest, APageThatDiesAgainIsReplacedByALineAndThenLeftAlone) {
  Write("content/a.htm", "<html><body>Первая</body></html>");
  THtmlEx& view = MakeView();
  Load(view, "content\\a.htm");
  QSignalSpy reloaded(&view, &THtmlEx::reloadedAfterCrash);
  ASSERT_TRUE(KillRenderProcess(view));
  ASSERT_TRUE(KillRenderProcess(view));
  EXPECT_EQ(Js(view, "document.body.innerText").toString().trimmed(),
            QStringLiteral("Страницу не удалось показать."));
  const qint64 pid = view.Page()->renderProcessPid();
  ::kill(static_cast<pid_t>(pid), SIGKILL);
  RunEvents(1000);
  EXPECT_EQ(view.Page()->renderProcessPid(), 0) << "no third load";
  EXPECT_EQ(reloaded.count(), 1);
  EXPECT_EQ(messages_.Texts(), QStringList{kReloaded});
  // A page loaded afterwards is looked after again.
  Load(view, "content\\a.htm");
  ASSERT_TRUE(KillRenderProcess(view));
  EXPECT_EQ(Js(view, "document.body.innerText").toString().trimmed(), QStringLiteral("Первая"));
  EXPECT_EQ(messages_.Texts(), (QStringList{kReloaded, kReloaded}));
}

}  // namespace
