// What the start-up does ahead of the main window's first paint and what it leaves until after: the
// web engine is started ahead only for a window with a web view, which goes on with the page started
// (a window without one starts no engine at all); the sound and progress windows, which are not on
// screen at start, are made after the first paint or when first needed.
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QtTest/QTest>

#include "html/PackScheme.h"
#include "windows/uProgress.h"
#include "windows/uSound.h"

#include "SmallCourse.h"

namespace {

using EarlyEngine = SmallCourse;

TEST_F(EarlyEngine, TheViewOfTheMainWindowGoesOnWithThePageStartedAhead) {
  QWebEnginePage* early = TfrmMain::StartWebEngineAhead();
  ASSERT_NE(early, nullptr);
  OpenWindow();
  EXPECT_EQ(Html().Page(), early);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(EarlyEngine, AMainWindowWithoutAWebViewStartsNoEngine) {
  struct Case {
    const char* what;
    const char* structure;  // null: no struct_main.txt
  };
  const Case cases[] = {
      {"buttons and labels",
       "[frmMain]\ntype=form\nwidth=400\nheight=300\n\n[panel]\ntype=panel\nalign=client\n\n"
       "[but]\ntype=button\nmaster=panel\ncaption=html\n\n[label]\ntype=label\nmaster=panel\ncaption=flash\n"},
      {"no structure file", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(Prog() + "struct_main.txt");
    if (c.structure) WriteCourseFile("struct_main.txt", QString::fromUtf8(c.structure));
    messages.Clear();
    EXPECT_EQ(TfrmMain::StartWebEngineAhead(), nullptr);
    EXPECT_TRUE(PackProfile()->findChildren<QWebEnginePage*>().isEmpty());
    // A missing file is said once, by the window that needs it.
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    ClosePack();
  }
}

using HiddenWindows = SmallCourse;

TEST_F(HiddenWindows, AreMadeOnceTheMainWindowIsPainted) {
  window = std::make_unique<TfrmMain>(returnProgram);
  EXPECT_TRUE(window->findChildren<TfrmSound*>().isEmpty());
  EXPECT_TRUE(window->findChildren<TfrmProgress*>().isEmpty());
  window->show();
  EXPECT_TRUE(QTest::qWaitFor([this] { return !window->findChildren<TfrmProgress*>().isEmpty(); }));
  EXPECT_EQ(window->findChildren<TfrmSound*>().size(), 1);
  EXPECT_EQ(window->findChildren<TfrmProgress*>().size(), 1);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
}

TEST_F(HiddenWindows, AreMadeOnceWhenAskedForBeforeThePaint) {
  window = std::make_unique<TfrmMain>(returnProgram);
  TfrmSound& sound = window->SoundWindow();
  TfrmProgress* progress = window->ProgressWindow();
  EXPECT_EQ(&window->SoundWindow(), &sound);
  EXPECT_EQ(window->ProgressWindow(), progress);
  window->show();
  QTest::qWait(50);
  EXPECT_EQ(window->findChildren<TfrmSound*>(), QList<TfrmSound*>{&sound});
  EXPECT_EQ(window->findChildren<TfrmProgress*>(), QList<TfrmProgress*>{progress});
}

}  // namespace
