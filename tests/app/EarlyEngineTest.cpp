// The web engine started ahead of the main window: only for a window with a web view, which goes on
// with the page started; a window without one starts no engine at all.
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include "html/PackScheme.h"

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

}  // namespace
