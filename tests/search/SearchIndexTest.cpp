/*
 * Queries the index of the small course and checks what comes back: the pages and their order, the
 * titles, places and marked snippets, and the suggested titles. Most tests use the index that the
 * fixture has written and opened. The last three work on files: a build stopped halfway, an index
 * embedded in a larger file, and damaged copies that must fail to open without leaving a
 * descriptor behind.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "SearchFixture.h"

namespace {

using SearchIndexTest = SearchFixture;

// Counts the entries of /proc/self/fd, so it needs Linux. QDir::System keeps descriptors that do
// not lead to regular files in the count. The listing may count its own descriptor too, so only
// the difference between two calls means anything.
qsizetype OpenDescriptors() { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); }

TEST_F(SearchIndexTest, WordFormsAndYoFindTheSamePages) {
  const struct {
    const char* query;
    const char* page;
  } cases[] = {
      {"леса", "content\\ch1.htm"},   // the text says "лесу": both stem to "лес"
      {"ежик", "content\\ch2.htm"},   // the text says "ёжик"
      {"ёжик", "content\\ch1.htm"},   // the text says "ежик"
      {"Жатва", "content\\ch5.htm"},  // a heading
      {"словарь", "content\\ch1.htm"},
  };
  // The check is for membership, since a word may be on several pages: "словарь" is the link text
  // in ch1 and also the glossary's title.
  for (const auto& c : cases)
    EXPECT_TRUE(FoundPages(QString::fromUtf8(c.query)).contains(QString::fromUtf8(c.page))) << c.query;
}

// When nothing is found, value(0) gives an empty string, so the check fails instead of reading
// past the end.
TEST_F(SearchIndexTest, TheTitleWeighsMoreThanTheBody) {
  // ch2's title holds "ёжик", ch1 has it once in its body.
  EXPECT_EQ(FoundPages(QStringLiteral("ежик")).value(0), QStringLiteral("content\\ch2.htm"));
}

TEST_F(SearchIndexTest, PagesLeftOutOfTheIndexAreNotFound) {
  // The words stand only in the question bank and its test page, in the journal and in the
  // unlinked page.
  for (const QString& word : {QStringLiteral("тайнознание"), QStringLiteral("Журнальное"),
                              QStringLiteral("Никуданесвязанное")})
    EXPECT_TRUE(FoundPages(word).isEmpty()) << word.toStdString();
}

TEST_F(SearchIndexTest, HitsCarryTitlePlaceAndMarkedSnippet) {
  const std::vector<SearchHit> hits = search_.Search(QStringLiteral("пшеницу"), 10, course_.Files().read);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].title, QStringLiteral("Глава 5. Поле"));
  // ch5 is a top-level line of the tree, so its path is just its own title.
  EXPECT_EQ(hits[0].place, QStringLiteral("Глава 5. Поле"));
  // The word stands far down the page, and the page's text is escaped.
  EXPECT_TRUE(hits[0].snippet.contains(QStringLiteral("<mark>пшеницу</mark> &lt;в срок&gt;")))
      << hits[0].snippet.toStdString();
}

TEST_F(SearchIndexTest, SnippetsKeepThePagesYo) {
  // Either spelling of the query marks the word, and the snippet shows it with the letter and the
  // capital that the page has.
  const struct {
    const char* query;
    const char* marked;
  } cases[] = {
      {"ежик", "Колючий <mark>ёжик</mark> спит"},
      {"ёжик", "Колючий <mark>ёжик</mark> спит"},
      {"колючий", "<mark>Колючий</mark> ёжик"},
  };
  for (const auto& c : cases) {
    const std::vector<SearchHit> hits = search_.Search(QString::fromUtf8(c.query), 10, course_.Files().read);
    ASSERT_FALSE(hits.empty()) << c.query;
    EXPECT_TRUE(hits[0].snippet.contains(QString::fromUtf8(c.marked))) << c.query << ": " << hits[0].snippet.toStdString();
  }
}

// "колючий" is only in ch2 and "комбайны" only in ch5. Each finds a page alone, but together they
// must find none.
TEST_F(SearchIndexTest, AllWordsOfAQueryMustBeOnThePage) {
  EXPECT_EQ(FoundPages(QStringLiteral("колючий зимой")), QStringList{QStringLiteral("content\\ch2.htm")});
  EXPECT_TRUE(FoundPages(QStringLiteral("колючий комбайны")).isEmpty());
}

TEST_F(SearchIndexTest, QueriesTheParserRefusesFindPlainWordsOrNothing) {
  // The single word of 10000 letters and the 2500 repeats of "лес " are equally long, yet the
  // second must find pages, so length alone is no reason to give up. Unclosed quotes and stray
  // brackets must not hide the words beside them.
  const struct {
    QString query;
    bool found;
  } cases[] = {
      {QString(), false},
      {QString(10000, u'л'), false},
      {QStringLiteral("лес ").repeated(2500), true},
      {QStringLiteral("!?.,;:-()\"*"), false},
      {QStringLiteral("forest"), false},
      {QStringLiteral("лес AND ёжик"), true},
      {QStringLiteral("лес AND"), false},  // read as the plain words "лес" and "and"
      {QStringLiteral("AND OR NOT"), false},
      {QStringLiteral("\"колючий ёжик"), true},
      {QStringLiteral("\"колючий ёжик\""), true},
      {QStringLiteral("кол*"), true},
      {QStringLiteral("*"), false},
      {QStringLiteral("((лес"), true},
      {QStringLiteral("лес))"), true},
      {QStringLiteral("-лес"), true},  // the pages without it
  };
  for (const auto& c : cases) {
    const QStringList pages = FoundPages(c.query);
    EXPECT_EQ(!pages.isEmpty(), c.found) << c.query.left(40).toStdString();
  }
  // A refused query counts as one that finds nothing, so it leaves no error behind.
  EXPECT_TRUE(search_.Error().isEmpty()) << search_.Error().toStdString();
}

TEST_F(SearchIndexTest, TitlesAreSuggestedFromThreeLetters) {
  // "пол" matches a later word of the title, not only its beginning. "по" would match the same
  // title but is one letter short, and "гла в" has enough letters but is split by a blank.
  const struct {
    const char* prefix;
    QStringList titles;
  } cases[] = {
      {"пол", {QStringLiteral("Глава 5. Поле")}},
      {"ЁЖИ", {QStringLiteral("Глава 2. Ёжик")}},
      {"по", {}},
      {"пшен", {}},  // a word of the body only
      {"гла в", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(search_.SuggestTitles(QString::fromUtf8(c.prefix), 10), c.titles) << c.prefix;
}

TEST_F(SearchIndexTest, ABuildStoppedByItsProgressWritesNoFile) {
  const QString file = dir_.Path() + QStringLiteral("stopped.idx");
  int heard = 0;
  QString error;
  // The callback returns false as soon as done reaches 2 of the 4 pages. If the build went on and
  // called it again, heard would end above 2.
  EXPECT_FALSE(WriteSearchIndex(CollectIndexedPages(course_.Files()), file, error, [&](int done, int count) {
    EXPECT_EQ(count, 4);
    heard = done;
    return done < 2;
  }));
  EXPECT_EQ(heard, 2);
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(SearchIndexTest, TheIndexIsReadAtAnOffsetInsideAnotherFile) {
  QFile index(indexFile_);
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  // Foreign bytes stand on both sides of the index. Its start is given to Open as an offset of
  // 1234, and the 99 bytes after it must do no harm.
  const QByteArray before(1234, 'x');
  const QString outer = dir_.Write(QStringLiteral("outer.dat"), before + index.readAll() + QByteArray(99, 'y'));
  TBookSearch embedded;
  ASSERT_TRUE(embedded.Open(outer, before.size())) << embedded.Error().toStdString();
  EXPECT_EQ(embedded.PageCount(), 4);
}

TEST_F(SearchIndexTest, ACorruptOrTruncatedIndexDoesNotOpen) {
  QFile index(indexFile_);
  ASSERT_TRUE(index.open(QIODevice::ReadOnly));
  const QByteArray bytes = index.readAll();
  QByteArray flipped = bytes;
  // The complement differs from the original for every byte value, so all of the first 64 bytes
  // are sure to change.
  for (qsizetype i = 0; i < 64; ++i) flipped[i] = char(~flipped[i]);
  const QByteArray cases[] = {QByteArray(), QByteArray(4096, 'z'), bytes.left(bytes.size() / 3), flipped};
  // Counted while index is already open, as it still is at the second count, so it does not affect
  // the comparison. Each search object is gone by the end of its round.
  const qsizetype descriptors = OpenDescriptors();
  for (const QByteArray& broken : cases) {
    TBookSearch search;
    EXPECT_FALSE(search.Open(dir_.Write(QStringLiteral("broken.idx"), broken))) << broken.size();
    EXPECT_FALSE(search.Error().isEmpty());
    EXPECT_TRUE(search.Search(QStringLiteral("лес"), 10, course_.Files().read).empty());
  }
  EXPECT_EQ(OpenDescriptors(), descriptors);  // a failed open closes the file it opened
}

}  // namespace
