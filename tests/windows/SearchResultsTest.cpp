/*
 * Checks two text functions behind the search window without opening it: one takes the first
 * marked word out of a hit's snippet, the other builds the HTML page of results. Both handle
 * markup, so the cases concern what is decoded, what is escaped and what passes through.
 */
#include <gtest/gtest.h>

#include "windows/SearchWindow.h"

namespace {

TEST(SearchResultsTest, TheFirstMarkedWordIsWhatThePageIsSearchedFor) {
  // Entities are decoded, so "&amp;" comes back as "&". A snippet with no mark, or one that is not
  // closed, gives an empty word.
  const struct {
    const char* snippet;
    const char* word;
  } cases[] = {
      {"…убирают <mark>комбайнами</mark> и <mark>жатва</mark>…", "комбайнами"},
      {"<mark>Том &amp; Джерри</mark>", "Том & Джерри"},
      {"без отметок", ""},
      {"<mark>", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstMarkedWord(QString::fromUtf8(c.snippet)), QString::fromUtf8(c.word));
}

TEST(SearchResultsTest, EveryHitIsALinkByItsNumberWithItsTextsEscaped) {
  // The title and heading are plain text and get escaped, while the snippet keeps its mark tags.
  // The second hit has no title, so its page path becomes the link text. Links carry the
  // zero-based position in this list.
  const std::vector<SearchHit> hits = {
      {QStringLiteral("content\\ch1.htm"), QStringLiteral("Лес <и> луг"), QStringLiteral("Раздел 1 › Лес"),
       QStringLiteral("в <mark>лесу</mark>")},
      {QStringLiteral("content\\ch2.htm"), QString(), QString(), QString()},
  };
  const QString page = SearchResultsPage(hits, QStringLiteral("Найдено <2>"));
  for (const QString& part :
       {QStringLiteral("<p>Найдено &lt;2&gt;</p>"), QStringLiteral("<a href=\"$search_open*0\">Лес &lt;и&gt; луг</a>"),
        QStringLiteral("Раздел 1 › Лес"), QStringLiteral("в <mark>лесу</mark>"),
        QStringLiteral("<a href=\"$search_open*1\">content\\ch2.htm</a>")})
    EXPECT_TRUE(page.contains(part)) << part.toStdString();
}

}  // namespace
