// The search window on a packed course of its own, next to a main window with an HTML view.
#include <gtest/gtest.h>

#include <QLabel>

#include "EventWait.h"
#include "ScopedEnv.h"
#include "WindowsFixture.h"
#include "controls/TreeKinds.h"
#include "controls/skEditBox.h"
#include "html/HtmlKinds.h"
#include "html/skHTML.h"
#include "pupilpack/PackWriter.h"
#include "search/CourseSearch.h"
#include "structure/skUseStract.h"
#include "windows/SearchWindow.h"

namespace {

// An upper limit for building the index and loading pages; the waits end as soon as their
// condition holds.
constexpr int kWaitMs = 20000;

QByteArray Cp1251(QStringView text) { return platform::EncodeCp1251(text); }

// The course has no struct_search.txt: the window is the built-in one.
class SearchWindowTest : public WindowsFixture {
 protected:
  // The control kinds must be registered before a structure is loaded, because the main structure
  // below uses the types html and tree_ex. This function hides the base class's one, so it calls
  // that itself.
  static void SetUpTestSuite() {
    WindowsFixture::SetUpTestSuite();
    RegisterHtmlControls();
    RegisterTreeControls();
  }
  void SetUp() override {
    WindowsFixture::SetUp();
    const std::vector<PackRecord> course = {
        {"struct_main.txt", Cp1251(u"[frmMain]\ntype=form\n[contents]\ntype=tree_ex\nload=content\\toc.txt\n"
                                   u"[html]\ntype=html\nalign=client\n")},
        {"content\\toc.txt", Cp1251(u"Глава 1. Лес;content\\ch1.htm\nГлава 2. Река;content\\ch2.htm\n")},
        {"content\\ch1.htm", Cp1251(u"<title>Глава 1. Лес</title><p>В лесу растут ели.</p>")},
        {"content\\ch2.htm", Cp1251(u"<title>Глава 2. Река</title><p>Река течёт к морю.</p>")},
    };
    // The order matters: the main structure is read from the open pack, and the search window is
    // given that structure and the search object.
    ASSERT_TRUE(OpenPack(dir.Write(QStringLiteral("interface.dat"), BuildPack(course))));
    mainStract = std::make_unique<TSkStract>(&mainWindow, QStringLiteral("struct_main.txt"));
    mainStract->LoadStructure();
    window = std::make_unique<TfrmSearch>(search, *mainStract);
  }
  void TearDown() override {
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    // Taken down in the reverse order: the window goes before the structure it was given, and the
    // pack is closed last.
    window.reset();
    mainStract.reset();
    ClosePack();
    WindowsFixture::TearDown();
  }

  QString Status() {
    // A missing label gives an empty text, so a comparison fails in the test instead of crashing
    // here.
    auto* label = qobject_cast<QLabel*>(window->Structure()->FindSilently(QStringLiteral("label_status"), Kind::Label));
    return label ? label->text() : QString();
  }

  // Members are initialised in the order of declaration, so the cache folder is redirected before
  // the search object is constructed. The path comes from the base fixture's dir, which exists by
  // then.
  ScopedEnv cache{"XDG_CACHE_HOME", (dir.Path() + QStringLiteral("cache")).toUtf8()};
  TSkForm mainWindow;
  std::unique_ptr<TSkStract> mainStract;
  TCourseSearch search;
  std::unique_ptr<TfrmSearch> window;
};

TEST_F(SearchWindowTest, TheBuiltInWindowSearchesOnceTheIndexIsBuilt) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Поиск по книге"));
  EXPECT_EQ(window->TargetView, QStringLiteral("html"));
  ASSERT_NE(window->Edit, nullptr);
  ASSERT_NE(window->Results, nullptr);
  // The page says "морю" and the query "моря", so a hit also shows that word forms are matched.
  window->ShowText(QStringLiteral("моря"), true);  // the pack has no index: it is built first
  EXPECT_EQ(search.CurrentState(), TCourseSearch::State::Building);
  // The query was given before the index existed, so it has to be kept and run when building ends;
  // the test does not ask again.
  ASSERT_TRUE(WaitForCondition([&] { return !window->Hits().empty(); }, kWaitMs)) << Status().toStdString();
  EXPECT_EQ(window->Hits()[0].page, QStringLiteral("content\\ch2.htm"));
  EXPECT_EQ(Status(), QStringLiteral("Найдено страниц: 1"));
}

TEST_F(SearchWindowTest, AChosenHitOpensInTheMainView) {
  // The index is built first, so that RunSearch can answer at once and its hits can be checked
  // without waiting.
  search.Start();
  ASSERT_TRUE(WaitForCondition([&] { return search.CurrentState() == TCourseSearch::State::Ready; }, kWaitMs));
  window->RunSearch(QStringLiteral("ель"));
  ASSERT_EQ(window->Hits().size(), 1u);
  window->OpenHit(0);
  auto* view = mainStract->Get<TSkHtml>(QStringLiteral("html"));
  ASSERT_NE(view, nullptr);
  // The page loads asynchronously. Checking the file name together with IsLoading avoids accepting
  // the view before the new page is finished.
  EXPECT_TRUE(WaitForCondition(
      [&] { return !view->IsLoading() && view->CurrentFile().endsWith(QStringLiteral("content\\ch1.htm")); }, kWaitMs))
      << view->CurrentFile().toStdString();
  window->OpenHit(5);  // no such hit: nothing happens
}

TEST_F(SearchWindowTest, NothingFoundIsSaid) {
  search.Start();
  ASSERT_TRUE(WaitForCondition([&] { return search.CurrentState() == TCourseSearch::State::Ready; }, kWaitMs));
  // An empty query brings the hint instead of a failed search. The unbalanced brackets and quote
  // must end as an ordinary search without hits, and TearDown checks that no message was shown
  // either.
  const struct {
    QString query;
    const char* status;
  } cases[] = {
      {QString(), "Введите слово или несколько слов и нажмите Enter."},
      {QStringLiteral("forest"), "Ничего не найдено."},
      {QStringLiteral("(((\""), "Ничего не найдено."},
  };
  for (const auto& c : cases) {
    window->RunSearch(c.query);
    EXPECT_EQ(Status(), QString::fromUtf8(c.status)) << c.query.toStdString();
  }
}

}  // namespace
