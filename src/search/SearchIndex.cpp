// Xapian before Qt: Qt's keyword macros ("slots") would break its headers.
#include <xapian.h>

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "search/SearchIndex.h"

namespace {

// Term weights of the parts of a page: a word of the title counts as five of the body.
constexpr Xapian::termcount kTitleWeight = 5;
constexpr Xapian::termcount kHeadingWeight = 3;
constexpr Xapian::termcount kBodyWeight = 1;
// Positions left between the parts, so that a phrase does not run from one into the next.
constexpr Xapian::termpos kPartGap = 100;
// Title words unstemmed under their own prefix, for the suggestions.
const std::string kTitlePrefix = "S";
constexpr Xapian::termcount kMaxWildcardTerms = 100;
constexpr size_t kSnippetLength = 240;

std::string Utf8(const QString& text) { return FoldYo(text).toStdString(); }
QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }

const Xapian::Stem& RussianStemmer() {
  static const Xapian::Stem stemmer("russian");
  return stemmer;
}

// The Russian stemmer for words that may hold "ё": the snippet is cut from the page's own text, with
// its "ё", while the index and the query hold "е".
class YoFoldingStemmer : public Xapian::StemImplementation {
 public:
  std::string operator()(const std::string& word) override {
    return RussianStemmer()(FoldYo(QString::fromStdString(word)).toStdString());
  }
  std::string get_description() const override { return "russian, ё as е"; }
};

const Xapian::Stem& SnippetStemmer() {
  static const Xapian::Stem stemmer(new YoFoldingStemmer);
  return stemmer;
}

// The record each document keeps: page, title and place, one line each.
std::string DocumentData(const CoursePage& page) {
  return (page.name + u'\n' + page.text.title + u'\n' + page.place).toStdString();
}

Xapian::Document DocumentOf(const CoursePage& page, Xapian::TermGenerator& terms) {
  Xapian::Document document;
  terms.set_document(document);
  terms.index_text(Utf8(page.text.title), kTitleWeight);
  terms.increase_termpos(kPartGap);
  terms.index_text_without_positions(Utf8(page.text.title), 1, kTitlePrefix);
  for (const QString& heading : page.text.headings) {
    terms.increase_termpos(kPartGap);
    terms.index_text(Utf8(heading), kHeadingWeight);
  }
  terms.increase_termpos(kPartGap);
  terms.index_text(Utf8(page.text.body), kBodyWeight);
  document.set_data(DocumentData(page));
  return document;
}

bool Fail(QString& error, const QString& text) {
  error = text;
  return false;
}

Xapian::QueryParser ParserFor(const Xapian::Database& database) {
  Xapian::QueryParser parser;
  parser.set_database(database);
  parser.set_stemmer(RussianStemmer());
  parser.set_stemming_strategy(Xapian::QueryParser::STEM_SOME);
  parser.set_default_op(Xapian::Query::OP_AND);
  parser.set_max_expansion(kMaxWildcardTerms, Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT);
  return parser;
}

}  // namespace

bool WriteSearchIndex(const std::vector<CoursePage>& pages, const QString& file, QString& error,
                      const IndexProgress& progress) {
  QTemporaryDir folder;
  if (!folder.isValid()) return Fail(error, QStringLiteral("no temporary folder: ") + folder.errorString());
  const std::string databaseFolder = QDir(folder.path()).filePath(QStringLiteral("db")).toStdString();
  try {
    Xapian::WritableDatabase database(databaseFolder, Xapian::DB_CREATE | Xapian::DB_BACKEND_GLASS);
    Xapian::TermGenerator terms;
    terms.set_stemmer(RussianStemmer());
    terms.set_stemming_strategy(Xapian::TermGenerator::STEM_SOME);
    for (const CoursePage& page : pages) {
      database.add_document(DocumentOf(page, terms));
      if (progress && !progress(int(database.get_doccount()), int(pages.size())))
        return Fail(error, file + QStringLiteral(": the build was stopped"));
    }
    database.commit();
    QFile::remove(file);
    database.compact(file.toStdString(), Xapian::DBCOMPACT_SINGLE_FILE);
  } catch (const Xapian::Error& e) {
    return Fail(error, file + QStringLiteral(": ") + FromUtf8(e.get_description()));
  }
  return true;
}

struct TBookSearch::Engine {
  explicit Engine(const Xapian::Database& opened) : database(opened), parser(ParserFor(opened)) {}

  Xapian::Database database;
  Xapian::QueryParser parser;  // set up once: queries come with every key the learner types

  // The query of the learner's text: with phrases, +/- and wildcards where they parse, else plain words.
  Xapian::Query QueryOf(const std::string& text) {
    try {
      return parser.parse_query(text, Xapian::QueryParser::FLAG_DEFAULT | Xapian::QueryParser::FLAG_WILDCARD);
    } catch (const Xapian::QueryParserError&) {
      return parser.parse_query(text, 0);
    }
  }

  SearchHit HitOf(const Xapian::MSetIterator& match, const Xapian::MSet& matches,
                  const PageReader& readPage) const {
    const QStringList data = FromUtf8(match.get_document().get_data()).split(u'\n');
    SearchHit hit{data.value(0), data.value(1), data.value(2), {}};
    // Exhaustive: else the snippet may stop at the page's first lines, before any matched word.
    constexpr unsigned kSnippetFlags = Xapian::MSet::SNIPPET_BACKGROUND_MODEL | Xapian::MSet::SNIPPET_EXHAUSTIVE;
    if (const std::optional<QByteArray> page = readPage(hit.page))
      hit.snippet = FromUtf8(matches.snippet(ExtractPageText(*page).body.toStdString(), kSnippetLength,
                                             SnippetStemmer(), kSnippetFlags, "<mark>", "</mark>", "…"));
    return hit;
  }
};

TBookSearch::TBookSearch() = default;
TBookSearch::~TBookSearch() = default;

bool TBookSearch::Open(const QString& path, qint64 offset) {
  engine_.reset();
  error_.clear();
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(error_, path + QStringLiteral(": cannot open"));
  if (::lseek(fd, offset, SEEK_SET) != offset) {
    ::close(fd);
    return Fail(error_, path + QStringLiteral(": cannot seek to the index"));
  }
  try {
    // The database owns the descriptor from here on, and closes it.
    engine_ = std::make_unique<Engine>(Xapian::Database(fd));
  } catch (const Xapian::Error& e) {
    return Fail(error_, FromUtf8(e.get_description()));
  }
  return true;
}

bool TBookSearch::IsOpen() const { return engine_ != nullptr; }

int TBookSearch::PageCount() const { return engine_ ? int(engine_->database.get_doccount()) : 0; }

std::vector<SearchHit> TBookSearch::Search(const QString& text, int maxHits, const PageReader& readPage) {
  std::vector<SearchHit> hits;
  if (!engine_ || maxHits <= 0) return hits;
  try {
    Xapian::Enquire enquire(engine_->database);
    enquire.set_query(engine_->QueryOf(Utf8(text.left(kMaxQueryLength))));
    const Xapian::MSet matches = enquire.get_mset(0, Xapian::doccount(maxHits));
    for (auto match = matches.begin(); match != matches.end(); ++match)
      hits.push_back(engine_->HitOf(match, matches, readPage));
  } catch (const Xapian::Error& e) {
    error_ = FromUtf8(e.get_description());
    hits.clear();
  }
  return hits;
}

QStringList TBookSearch::SuggestTitles(const QString& prefix, int maxTitles) {
  QStringList titles;
  const QString word = prefix.trimmed().toLower();
  if (!engine_ || word.size() < kSuggestPrefix || word.contains(u' ')) return titles;
  try {
    Xapian::Enquire enquire(engine_->database);
    enquire.set_query(Xapian::Query(Xapian::Query::OP_WILDCARD, kTitlePrefix + Utf8(word), kMaxWildcardTerms,
                                    Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT));
    const Xapian::MSet matches = enquire.get_mset(0, Xapian::doccount(std::max(maxTitles, 0)));
    for (auto match = matches.begin(); match != matches.end(); ++match)
      titles.append(FromUtf8(match.get_document().get_data()).section(u'\n', 1, 1));
  } catch (const Xapian::Error& e) {
    error_ = FromUtf8(e.get_description());
    titles.clear();
  }
  return titles;
}
