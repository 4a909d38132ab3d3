// The engine started before the first window: the first view goes on with the page and the render
// process started early; a window without a view frees them.
#include <QPointer>
#include <QWebEnginePage>

#include "HtmlFixture.h"

namespace {

using EarlyStartTest = HtmlFixture;

TEST_F(EarlyStartTest, TheFirstViewGoesOnInTheRenderProcessStartedEarly) {
  Write("page.htm", "<p>text</p>");
  QWebEnginePage* early = StartWebEngineEarly();
  EXPECT_EQ(StartWebEngineEarly(), early);  // one page until a view takes it
  ASSERT_TRUE(WaitFor([&] { return early->renderProcessPid() != 0; }));
  const qint64 process = early->renderProcessPid();

  THtmlEx& first = MakeView();
  THtmlEx& second = MakeView();
  EXPECT_EQ(first.Page(), early);
  EXPECT_NE(second.Page(), early);
  Load(first, "page.htm");
  EXPECT_EQ(first.Page()->renderProcessPid(), process);
  EXPECT_EQ(Js(first, "document.body.innerText").toString(), "text");
}

TEST_F(EarlyStartTest, APageNoViewTookIsFreedAndATakenOneStays) {
  QPointer<QWebEnginePage> untaken = StartWebEngineEarly();
  DropEarlyPage();
  EXPECT_TRUE(untaken.isNull());

  QPointer<QWebEnginePage> taken = StartWebEngineEarly();
  THtmlEx& view = MakeView();
  DropEarlyPage();
  ASSERT_FALSE(taken.isNull());
  EXPECT_EQ(view.Page(), taken.data());
}

// The zygote is left out only where the sandbox is: Chromium does not start a sandbox without it.
TEST(EngineFlags, NoZygoteOnlyWithoutTheSandbox) {
  const QList<QByteArray> flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
  EXPECT_EQ(flags.contains("--no-zygote"), flags.contains("--no-sandbox"));
}

}  // namespace
