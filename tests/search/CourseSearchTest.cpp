/*
 * Runs a course search over a small packed course and checks where its index comes from: an entry
 * in the pack, a file in the user's cache, or a build in the background. A test opens a pack,
 * starts the search, then waits for any build to end and looks up one word. The cache folder is
 * set through an environment variable to a place inside the test's temporary folder, so an index
 * cached by one test is not met by another. Captured messages show what the user would have been
 * told.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "EventWait.h"
#include "ScopedEnv.h"
#include "SearchFixture.h"
#include "pack/gPack.h"
#include "platform/Messages.h"
#include "search/CourseSearch.h"

namespace {

constexpr int kBuildWaitMs = 20000;

// The small course packed and opened, with the user's cache folder of its own.
class CourseSearchTest : public ::testing::Test {
 protected:
  void TearDown() override { ClosePack(); }

  void OpenCourse(std::vector<PackRecord> extra = {}) {
    std::vector<PackRecord> records = course_.Records();
    records.insert(records.end(), extra.begin(), extra.end());
    const QString pack = dir_.Write(QStringLiteral("interface.dat"), BuildPack(records));
    ASSERT_TRUE(OpenPack(pack));
  }

  // Works from the course's files and not from an open pack, so a test can call it first and put
  // the result into the pack it then opens.
  QByteArray IndexBytes() {
    QString error;
    const QString file = dir_.Path() + QStringLiteral("built.idx");
    EXPECT_TRUE(WriteSearchIndex(CollectIndexedPages(course_.Files()), file, error)) << error.toStdString();
    QFile index(file);
    EXPECT_TRUE(index.open(QIODevice::ReadOnly));
    return index.readAll();
  }

  // The order matters: the wait ends on any state other than Building, the state must then be
  // Ready, and only then is the word looked up. It has to be found exactly once.
  bool FindsTheCourse(TCourseSearch& search) {
    return WaitForCondition([&] { return search.CurrentState() != TCourseSearch::State::Building; },
                            kBuildWaitMs) &&
           search.CurrentState() == TCourseSearch::State::Ready &&
           search.Search(QStringLiteral("пшеница"), 10).size() == 1;
  }

  TempDir dir_;
  // Uses dir_, so it must stay declared after it.
  ScopedEnv cache_{"XDG_CACHE_HOME", (dir_.Path() + QStringLiteral("cache")).toUtf8()};
  SmallCourse course_;
  platform::MessageCapture messages_;
};

TEST_F(CourseSearchTest, ThePacksOwnIndexIsReadyAtOnce) {
  OpenCourse({{kSearchIndexEntry, IndexBytes()}});
  TCourseSearch search;
  search.Start();
  // Checked right after Start() with no waiting in between, so the pack's index has to be taken up
  // within that call.
  EXPECT_EQ(search.CurrentState(), TCourseSearch::State::Ready);
  EXPECT_TRUE(FindsTheCourse(search));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('\n').toStdString();
  EXPECT_FALSE(QFileInfo::exists(TCourseSearch::CachedIndexFile()));
}

TEST_F(CourseSearchTest, APackWithoutIndexGetsOneInTheCacheInTheBackground) {
  OpenCourse();
  TCourseSearch search;
  int lastDone = 0, count = 0;
  QObject::connect(&search, &TCourseSearch::Progress, [&](int done, int total) { lastDone = done, count = total; });
  search.Start();
  EXPECT_EQ(search.CurrentState(), TCourseSearch::State::Building);
  EXPECT_TRUE(FindsTheCourse(search));
  // The last progress report must be 4 of 4, so the build counts up to its own total.
  EXPECT_EQ(lastDone, 4);
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(QFileInfo(TCourseSearch::CachedIndexFile()).isFile());
  EXPECT_TRUE(messages_.Texts().isEmpty());

  // The pack still has no index entry, so being Ready straight after Start() shows that the file
  // written by the first search is used.
  TCourseSearch again;  // the cached index, without a build
  again.Start();
  EXPECT_EQ(again.CurrentState(), TCourseSearch::State::Ready);
}

TEST_F(CourseSearchTest, ABrokenIndexEntryIsReportedAndRebuilt) {
  const QByteArray index = IndexBytes();
  const struct {
    const char* what;
    PackRecord entry;
    // A bare line break accepts any reason; together with the check that the message does not end
    // in one, it demands some text on the second line. Only the scrambled case fixes the wording.
    QString reason;  // a part of the message's second line
  } cases[] = {
      {"garbage", {kSearchIndexEntry, QByteArray(8192, 'g')}, QStringLiteral("\r\n")},
      {"truncated", {kSearchIndexEntry, index.left(index.size() / 2)}, QStringLiteral("\r\n")},
      {"scrambled", {kSearchIndexEntry, index, kPackFlagScrambled}, QStringLiteral("зашифрована")},
  };
  for (const auto& c : cases) {
    messages_.Clear();
    // The previous case leaves a rebuilt index in the cache; removing it makes each case build
    // again.
    QFile::remove(TCourseSearch::CachedIndexFile());
    OpenCourse({c.entry});
    TCourseSearch search;
    search.Start();
    EXPECT_TRUE(FindsTheCourse(search)) << c.what;
    ASSERT_EQ(messages_.Texts().size(), 1) << c.what;
    EXPECT_TRUE(messages_.Texts()[0].contains(QStringLiteral("повреждён"))) << c.what;
    EXPECT_TRUE(messages_.Texts()[0].contains(c.reason)) << c.what;
    EXPECT_FALSE(messages_.Texts()[0].endsWith(QStringLiteral("\r\n"))) << c.what;  // the reason is given
    ClosePack();
  }
}

TEST_F(CourseSearchTest, ACacheThatCannotBeWrittenIsToldOnceAndSearchStillWorks) {
  // The cache path names a regular file, so no folder can be created under it. This replaces the
  // fixture's own setting for the length of the test.
  const ScopedEnv unwritable("XDG_CACHE_HOME", dir_.Write(QStringLiteral("not-a-folder"), "x").toUtf8());
  OpenCourse();
  for (int run = 0; run < 2; ++run) {
    // Each run has a search object of its own, so the single message expected below means the
    // warning is remembered beyond one object.
    TCourseSearch search;
    search.Start();
    EXPECT_TRUE(FindsTheCourse(search)) << run;
  }
  EXPECT_EQ(messages_.Texts().size(), 1) << messages_.Texts().join('\n').toStdString();
}

}  // namespace
