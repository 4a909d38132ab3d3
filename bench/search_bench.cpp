// The full-text index on a generated course of 2,000 chapters (about 40 MB of text): building it from
// the pages against Xapian's own indexing of the same extracted texts in a bare loop, queries of one
// and three words against a bare Enquire::get_mset on the same database, and the index's size against
// the text it holds. Ends with the minimum, median and maximum of each and their ratios.
#include <xapian.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "RecordingReporter.h"
#include "search/IndexedPages.h"
#include "search/PageText.h"
#include "search/SearchIndex.h"

namespace {

// The generated text comes to 2000 × a little over 20,000 bytes, so just above 40 MB. Raising
// either number lengthens every build and enlarges the course, which stays in memory until the
// program ends.
constexpr int kChapters = 2000;
constexpr int kChapterBytes = 20000;  // of text, in UTF-8
constexpr int kVocabulary = 30000;
// A build repetition is one whole build, so three are made. A query repetition holds as many
// iterations as the benchmark library chooses, so fifteen cost little.
constexpr int kBuildRepetitions = 3;
constexpr int kQueryRepetitions = 15;
constexpr double kBuildGoal = 1.3;
constexpr double kQueryGoalSeconds = 0.010;
constexpr double kQueryRatioGoal = 1.2;
constexpr double kSizeGoal = 1.0;

// Pseudo-words of Russian syllables, some with "ё", drawn with a Zipf-like law as real text is.
class Words {
 public:
  // The seed is fixed, so every Words object holds the same list. OneWord and ThreeWords rely on
  // this: they make a Words of their own and still get words that the course contains. A random
  // seed would leave the queries looking for words that may be nowhere in the index.
  Words() : random_(20261225) {
    static const char16_t* syllables[] = {u"ле", u"са", u"ро", u"ка", u"ми", u"но", u"ту", u"вё", u"жа", u"ре",
                                          u"по", u"ля", u"ки", u"ну", u"до", u"зе", u"мо", u"ра", u"ти", u"ша",
                                          u"бе", u"го", u"лу", u"ви", u"пё", u"ча", u"ды", u"ск", u"ст", u"ов"};
    static const char16_t* endings[] = {u"", u"а", u"ы", u"ой", u"ами", u"ах", u"у", u"ом", u"ие", u"ого"};
    for (int i = 0; i < kVocabulary; ++i) {
      QString word;
      // Two to four syllables, so no word is empty and Sentence may touch its first letter. The
      // same word can be drawn twice and is then kept twice, so the list may hold fewer than
      // 30,000 different words.
      const int length = 2 + int(random_() % 3);
      for (int s = 0; s < length; ++s) word += QString::fromUtf16(syllables[random_() % std::size(syllables)]);
      list_.append(word + QString::fromUtf16(endings[random_() % std::size(endings)]));
    }
  }
  // The rank is an index from 0 to kVocabulary - 1 and is not checked. The reference is valid only
  // as long as this Words object lives.
  const QString& Common(int rank) const { return list_[rank]; }
  const QString& Next() {
    // rank ~ vocabulary ^ u: a few words are everywhere, most are rare.
    const double u = std::uniform_real_distribution<double>(0, 1)(random_);
    // With u = 0.5, 30000 ^ 0.5 is 173.2, cut to 173 and so index 172: about half of all draws
    // fall on the first 172 words. Index 0 comes up while the power is below 2, about 6.7 % of the
    // time. The power is at least 1, so the index is never negative, and the minimum guards the
    // upper end against rounding.
    return list_[std::min(kVocabulary - 1, int(std::pow(double(kVocabulary), u)) - 1)];
  }
  // The first word is drawn before the loop, so the result has at least one word even when fewer
  // are asked for. Each call moves the generator on, and later text depends on the calls made
  // before it.
  QString Sentence(int words) {
    QString text = Next();
    text[0] = text[0].toUpper();
    for (int i = 1; i < words; ++i) text += u' ' + Next();
    return text + u'.';
  }

 private:
  QStringList list_;
  std::mt19937 random_;
};

// Names and the keys of the files must be spelled alike, with the backslash, because pages are
// looked up by the exact string. Chapter names therefore come from ChapterName in the list, the
// map and the table of contents.
struct Course {
  QStringList names;
  QHash<QString, QByteArray> files;
  qint64 textBytes = 0;                 // the extracted text the index holds, in UTF-8
  std::vector<std::string> bareTexts;   // the same text per page, for the bare loop
};

QString ChapterName(int i) { return QStringLiteral("content\\ch%1.htm").arg(i); }

QByteArray ChapterPage(Words& words, int number) {
  QString html = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Глава %1. %2</title>"
                                "<link rel=\"stylesheet\" href=\"book.css\"></head><body><h1>Глава %1</h1>\n")
                     .arg(number)
                     .arg(words.Sentence(3));
  // Counts paragraph text only, not headings, bold words or link texts, so a page holds somewhat
  // more than kChapterBytes. Both loops test it, so a page ends with the paragraph that crosses
  // the limit, even in the middle of a section of four.
  qsizetype text = 0;
  for (int section = 0; text < kChapterBytes; ++section) {
    const QString heading = words.Sentence(4);
    html += QStringLiteral("<h2 id=\"s%1\">%2</h2>\n").arg(section).arg(heading);
    for (int p = 0; p < 4 && text < kChapterBytes; ++p) {
      const QString paragraph = words.Sentence(12) + u' ' + words.Sentence(18) + u' ' + words.Sentence(9);
      // The first arg call fills %1 and %2 together and leaves %3 to the second. The link leads to
      // the next chapter and the last wraps round: 1999 gives 2000, and 2000 gives 2000 % 2000 + 1
      // = 1.
      html += QStringLiteral("<p>%1 <b>%2</b> <a href=\"ch%3.htm\">далее</a></p>\n")
                  .arg(paragraph, words.Next())
                  .arg((number % kChapters) + 1);
      text += paragraph.toUtf8().size();
    }
  }
  return (html + QStringLiteral("</body></html>\n")).toUtf8();
}

Course MakeCourse() {
  Course course;
  // One generator serves all the chapters, so each continues where the last one stopped and gets
  // different text. A Words made per chapter would start from the seed again and repeat the same
  // sentences.
  Words words;
  QString toc;
  for (int i = 1; i <= kChapters; ++i) {
    course.names.append(ChapterName(i));
    course.files.insert(ChapterName(i), ChapterPage(words, i));
    toc += QStringLiteral("Глава %1;%2\n").arg(i).arg(ChapterName(i));
  }
  course.names << QStringLiteral("struct_main.txt") << QStringLiteral("content\\toc.txt");
  course.files.insert(QStringLiteral("struct_main.txt"), "[contents]\ntype=tree_ex\nload=content\\toc.txt\n");
  course.files.insert(QStringLiteral("content\\toc.txt"), toc.toUtf8());
  for (const QString& name : course.names) {
    // The structure file and the table of contents are in the course but not in the bare texts or
    // the byte count.
    if (!name.endsWith(u".htm")) continue;
    const PageText page = ExtractPageText(course.files.value(name));
    // Title, headings and body are joined and folded in the same way as the text of the bare
    // query, so that words with "ё" have one spelling on both sides.
    const std::string text = FoldYo(page.title + u' ' + page.headings.join(u' ') + u' ' + page.body).toStdString();
    course.textBytes += qint64(text.size());
    course.bareTexts.push_back(text);
  }
  return course;
}

// The first call generates the course and later calls return the same object, so references to it
// and lookups in it stay valid until the program exits.
const Course& TheCourse() {
  static const Course course = MakeCourse();
  return course;
}

CourseFiles Files() {
  // The reader captures nothing and looks names up in the static course, so a copy of it may
  // outlive this call. An unknown name gives nullopt, not an empty page. A found page is returned
  // as a shared QByteArray, without copying its bytes.
  return CourseFiles{TheCourse().names, [](const QString& name) -> std::optional<QByteArray> {
                       const auto found = TheCourse().files.constFind(name);
                       if (found == TheCourse().files.cend()) return std::nullopt;
                       return *found;
                     }};
}

// Both indexes share this folder, which lasts for the whole run, so that the queries and the
// report can use what the build benchmarks wrote. It is removed at exit.
QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  return folder;
}
QString OurIndex() { return Folder().filePath(QStringLiteral("ours.idx")); }
QString BareIndex() { return Folder().filePath(QStringLiteral("bare.idx")); }

void BM_BuildIndex(benchmark::State& state) {
  for (auto _ : state) {
    QString error;
    // Every repetition writes to the same path, so the index left for the queries is the one from
    // the last build.
    if (!WriteSearchIndex(CollectIndexedPages(Files()), OurIndex(), error)) state.SkipWithError(qPrintable(error));
  }
}

// What the build adds before Xapian: reading the pages (HTML, links, ё).
void BM_CollectPages(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(CollectIndexedPages(Files()));
}

// Xapian alone: the extracted texts through a TermGenerator, written as the same single file.
void BM_BareTermGenerator(benchmark::State& state) {
  const Xapian::Stem stemmer("russian");
  for (auto _ : state) {
    // A new folder per iteration gives Xapian an empty place to create its database in. It is
    // declared before the database and so removed after the database has closed. Making and
    // removing it are part of the measured time.
    QTemporaryDir scratch;
    Xapian::WritableDatabase database(scratch.filePath(QStringLiteral("db")).toStdString(),
                                      Xapian::DB_CREATE | Xapian::DB_BACKEND_GLASS);
    Xapian::TermGenerator terms;
    terms.set_stemmer(stemmer);
    // STEM_SOME indexes the words as written, with their positions, and their stems beside them.
    // The query parser in BareQuery uses the same stemmer and strategy; with others, its terms
    // could differ from the indexed ones.
    terms.set_stemming_strategy(Xapian::TermGenerator::STEM_SOME);
    for (const std::string& text : TheCourse().bareTexts) {
      Xapian::Document document;
      // The generator adds its terms to this document through a shared handle, so the text must be
      // indexed before the document is added to the database.
      terms.set_document(document);
      terms.index_text(text);
      database.add_document(document);
    }
    // Documents are buffered in memory until the commit, and compacting works on what has been
    // committed.
    database.commit();
    // Clears away the file of the previous repetition, so that each one compacts to an unused
    // path. In the first there is nothing to remove, which does no harm.
    QFile::remove(BareIndex());
    database.compact(BareIndex().toStdString(), Xapian::DBCOMPACT_SINGLE_FILE);
  }
}

// Index 40 is drawn for about 0.23 % of the words, roughly three times in a chapter, so the query
// matches most of the course and has many pages to rank. The word is copied out before the
// temporary Words goes.
QString OneWord() { return Words().Common(40); }
QString ThreeWords() {
  const Words words;
  return words.Common(40) + u' ' + words.Common(60) + u' ' + words.Common(90);
}

// The index the build benchmark wrote; built here when that one did not run.
const QString& ReadyIndex() {
  // The folder is new in each run, so an existing file can only come from this run. The check is
  // made once, at the first query.
  static const QString file = [] {
    QString error;
    if (!QFileInfo::exists(OurIndex())) WriteSearchIndex(CollectIndexedPages(Files()), OurIndex(), error);
    return OurIndex();
  }();
  return file;
}

TBookSearch& OurSearch() {
  static TBookSearch search;
  // One open index serves all the query benchmarks, so opening it is paid for once and not by each
  // repetition.
  if (!search.IsOpen()) search.Open(ReadyIndex());
  return search;
}

// The index is opened (and built when missing) before the loop, outside the measurement.
void Query(benchmark::State& state, const QString& text) {
  TBookSearch& search = OurSearch();
  // This reader returns nothing for every name, so the search gets no page text to make snippets
  // from. QueryWithSnippets passes the real reader, and the difference between the two is the cost
  // of the snippets.
  const auto noSnippet = [](const QString&) { return std::optional<QByteArray>(); };
  for (auto _ : state) benchmark::DoNotOptimize(search.Search(text, 10, noSnippet));
}

void QueryWithSnippets(benchmark::State& state, const QString& text) {
  TBookSearch& search = OurSearch();
  // Pages come from the course in memory, so the snippet times contain no disk reads of pages.
  const CourseFiles files = Files();
  for (auto _ : state) benchmark::DoNotOptimize(search.Search(text, 10, files.read));
}

// The query parsed once, outside the loop: only the matching is measured, and with readData also the
// reading of each hit's record, which every result list needs.
void BareQuery(benchmark::State& state, const QString& text, bool readData = false) {
  const Xapian::Database database(ReadyIndex().toStdString());
  Xapian::QueryParser parser;
  parser.set_database(database);
  parser.set_stemmer(Xapian::Stem("russian"));
  parser.set_stemming_strategy(Xapian::QueryParser::STEM_SOME);
  // Xapian joins words with OR by default. With AND, a page must hold all three words to match.
  parser.set_default_op(Xapian::Query::OP_AND);
  const Xapian::Query query = parser.parse_query(FoldYo(text).toStdString());
  Xapian::Enquire enquire(database);
  enquire.set_query(query);
  for (auto _ : state) {
    const Xapian::MSet matches = enquire.get_mset(0, 10);
    // An MSet holds only the ids and weights of the hits, and the record is fetched by get_data.
    // Without this loop the bare figure leaves that reading out.
    if (readData)
      for (auto match = matches.begin(); match != matches.end(); ++match)
        benchmark::DoNotOptimize(match.get_document().get_data());
    benchmark::DoNotOptimize(matches);
  }
}

void BM_QueryOneWord(benchmark::State& state) { Query(state, OneWord()); }
void BM_QueryThreeWords(benchmark::State& state) { Query(state, ThreeWords()); }
void BM_QueryOneWordWithSnippets(benchmark::State& state) { QueryWithSnippets(state, OneWord()); }
void BM_BareOneWord(benchmark::State& state) { BareQuery(state, OneWord()); }
void BM_BareThreeWords(benchmark::State& state) { BareQuery(state, ThreeWords()); }
void BM_BareOneWordWithRecords(benchmark::State& state) { BareQuery(state, OneWord(), true); }

// Benchmarks run in the order they are registered, so the builds must stay above the queries,
// which open the finished index and keep it open.
BENCHMARK(BM_BuildIndex)->Repetitions(kBuildRepetitions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectPages)->Repetitions(kBuildRepetitions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareTermGenerator)->Repetitions(kBuildRepetitions)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryOneWord)->Repetitions(kQueryRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareOneWord)->Repetitions(kQueryRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareOneWordWithRecords)->Repetitions(kQueryRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryThreeWords)->Repetitions(kQueryRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareThreeWords)->Repetitions(kQueryRepetitions)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryOneWordWithSnippets)->Repetitions(kQueryRepetitions)->Unit(benchmark::kMicrosecond);

void PrintReport(const RecordingReporter& t) {
  // The library adds "/iterations:1" to the name of a benchmark with a fixed iteration count, so
  // these keys must change along with the Iterations call. The queries have no fixed count and go
  // by their plain names.
  const RSpread build = t.Spread("BM_BuildIndex/iterations:1");
  const RSpread bareBuild = t.Spread("BM_BareTermGenerator/iterations:1");
  const RSpread collect = t.Spread("BM_CollectPages/iterations:1");
  const RSpread one = t.Spread("BM_QueryOneWord");
  const RSpread bareOne = t.Spread("BM_BareOneWord");
  const RSpread bareOneRecords = t.Spread("BM_BareOneWordWithRecords");
  const RSpread three = t.Spread("BM_QueryThreeWords");
  const RSpread bareThree = t.Spread("BM_BareThreeWords");
  const RSpread snippets = t.Spread("BM_QueryOneWordWithSnippets");
  std::printf("\n%d chapters, %.1f MB of indexed text          %10s %10s %10s\n", kChapters,
              double(TheCourse().textBytes) / 1e6, "min ms", "median ms", "max ms");
  PrintSpread("index build", build);
  PrintSpread("reading the pages (part of the build)", collect);
  PrintSpread("bare TermGenerator loop", bareBuild);
  PrintSpread("query, one word", one);
  PrintSpread("bare get_mset, one word", bareOne);
  PrintSpread("bare get_mset and records, one word", bareOneRecords);
  PrintSpread("query, three words", three);
  PrintSpread("bare get_mset, three words", bareThree);
  PrintSpread("query, one word, ten snippets", snippets);
  std::printf("\nRatios                                        min     median        max\n");
  PrintRatio("index build / bare loop", build, bareBuild);
  PrintRatio("reading the pages / bare loop", collect, bareBuild);
  PrintRatio("one word / bare get_mset", one, bareOne);
  PrintRatio("one word / bare get_mset and records", one, bareOneRecords);
  PrintRatio("three words / bare get_mset", three, bareThree);
  const double size = double(QFileInfo(OurIndex()).size());
  const double sizeRatio = size / double(TheCourse().textBytes);
  // The bare size is printed for comparison only and takes no part in the goal. It shows as 0.0 MB
  // when the bare loop was filtered out, because a missing file has size 0.
  std::printf("  %-40s %10.3f  (%.1f MB index, %.1f MB bare)\n", "index size / indexed text", sizeRatio, size / 1e6,
              double(QFileInfo(BareIndex()).size()) / 1e6);
  std::printf("\nGoals: build at most %.1fx the bare loop (median): %s\n", kBuildGoal,
              Verdict(build.median >= 0 && build.median <= kBuildGoal * bareBuild.median));
  std::printf("       queries under %.0f ms (median): %s\n", kQueryGoalSeconds * 1e3,
              Verdict(one.median >= 0 && one.median < kQueryGoalSeconds && three.median < kQueryGoalSeconds));
  std::printf("       queries at most %.1fx bare get_mset (median): %s\n", kQueryRatioGoal,
              Verdict(one.median <= kQueryRatioGoal * bareOne.median &&
                      three.median <= kQueryRatioGoal * bareThree.median));
  std::printf("       index at most %.1fx the text, with positions: %s\n", kSizeGoal, Verdict(sizeRatio <= kSizeGoal));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Stops before anything is generated or built when an argument is left over that the library
  // does not know.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintReport(reporter);
  benchmark::Shutdown();
  return 0;
}
