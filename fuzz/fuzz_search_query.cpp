// libFuzzer target: any bytes as what the learner types into the search window, searched in an index of
// the demo course's pages and offered as the prefix of title suggestions. A query never fails the
// search, and hits and suggestions are pages of the index, no more than asked for.
#include <QDir>
#include <QFile>
#include <QHash>
#include <cstdlib>

#include "FuzzCourse.h"
#include "platform/CodePage.h"
#include "search/SearchIndex.h"

namespace {

constexpr int kMaxHits = 10;
constexpr int kMaxTitles = 5;

struct RIndexedCourse {
  QHash<QString, QByteArray> pages;  // by pack name
  QSet<QString> titles;
  TBookSearch search;
};

RIndexedCourse& Course() {
  static RIndexedCourse course;
  return course;
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  return file.readAll();
}

// The chapters of the demo course, indexed once for the whole run.
void IndexDemoPages(RIndexedCourse& course) {
  const QDir folder(QStringLiteral(PUPILBENCH_DEMO_CONTENT));
  std::vector<CoursePage> pages;
  for (const QString& file : folder.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
    const QString name = QStringLiteral("content\\") + file.toLower();
    course.pages.insert(name, ReadFile(folder.filePath(file)));
    pages.push_back({name, QString(), ExtractPageText(course.pages.value(name))});
    course.titles.insert(pages.back().text.title);
  }
  const QString index = FuzzCourse::Instance().Path(QStringLiteral("search.idx"));
  QString error;
  if (pages.empty() || !WriteSearchIndex(pages, index, error) || !course.search.Open(index)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  IndexDemoPages(Course());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RIndexedCourse& course = Course();
  const QString text = platform::DecodeContentText(InputBytes(data, size));
  const auto readPage = [&course](const QString& page) -> std::optional<QByteArray> {
    return course.pages.contains(page) ? std::optional(course.pages.value(page)) : std::nullopt;
  };
  const std::vector<SearchHit> hits = course.search.Search(text, kMaxHits, readPage);
  if (!course.search.Error().isEmpty() || hits.size() > size_t(kMaxHits)) std::abort();
  for (const SearchHit& hit : hits)
    if (!course.pages.contains(hit.page)) std::abort();
  const QStringList titles = course.search.SuggestTitles(text, kMaxTitles);
  if (!course.search.Error().isEmpty() || titles.size() > kMaxTitles) std::abort();
  for (const QString& title : titles)
    if (!course.titles.contains(title)) std::abort();
  return 0;
}
