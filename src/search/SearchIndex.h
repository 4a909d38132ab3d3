#pragma once
// The full-text index of a course: a single-file Xapian database of its pages (title, headings and body
// with their own weights, Russian stems, "ё" read as "е"), written once and searched in place.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "search/IndexedPages.h"

// The pack entry that holds the index, stored unscrambled so that it is read in place.
inline constexpr char kSearchIndexEntry[] = "search.idx";

// Writes the index of the pages into file (replaced); false, with the reason, when it cannot. progress
// hears of every page added, from the thread that writes, and stops the build by answering false (the
// file is then not written).
using IndexProgress = std::function<bool(int pagesDone, int pageCount)>;
bool WriteSearchIndex(const std::vector<CoursePage>& pages, const QString& file, QString& error,
                      const IndexProgress& progress = {});

struct SearchHit {
  QString page;     // pack name
  QString title;
  QString place;    // in the table of contents
  QString snippet;  // HTML: the page's text around the matched words, which stand in <mark>
};

// Longer queries are cut here: the learner's text is outside input, and no sensible query is longer.
inline constexpr int kMaxQueryLength = 500;

// One open index. Queries never throw: a query the parser cannot take is read as plain words, and an
// index that fails while it is read finds nothing (Error() says why).
class TBookSearch {
 public:
  using PageReader = std::function<std::optional<QByteArray>(const QString& page)>;

  TBookSearch();
  ~TBookSearch();
  TBookSearch(const TBookSearch&) = delete;
  TBookSearch& operator=(const TBookSearch&) = delete;

  // The index that starts at offset in the file at path (a pack entry or a file of its own).
  bool Open(const QString& path, qint64 offset = 0);
  bool IsOpen() const;
  const QString& Error() const { return error_; }
  int PageCount() const;

  // The best pages for the text, best first; readPage gives a hit's page for its snippet.
  std::vector<SearchHit> Search(const QString& text, int maxHits, const PageReader& readPage);
  // Titles of pages with a word of the title that starts with prefix (at least kSuggestPrefix letters).
  QStringList SuggestTitles(const QString& prefix, int maxTitles);

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
  QString error_;
};
inline constexpr int kSuggestPrefix = 3;
