/*
 * Parses the bytes of a question file in place into a pugixml tree and turns names, texts and
 * attributes into QString when they are asked for. The tree holds undecoded bytes, so the code
 * page settled in the constructor governs each later read, and entities are resolved after
 * decoding. Loading goes from ReadPackCopy through ParseQuestionFile, which reports nothing, to
 * TakeQuestionFile, which shows the message for broken XML or a missing root. The object is
 * returned even then, so a caller has to check it.
 */
#include "testengine/QuestionFile.h"

#include <cstring>
#include <optional>
#include <utility>

#include "pack/gPack.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"

namespace {

// Entities are left in the texts and resolved when a text is read, after its code page.
constexpr auto kParseOptions =
    (pugi::parse_default & ~pugi::parse_escapes) | pugi::parse_comments | pugi::parse_pi;

// The encoding named by the XML declaration, lower-cased; empty without one.
QByteArray DeclaredEncoding(QByteArrayView bytes) {
  const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 256));
  if (!head.startsWith("<?xml")) return {};
  const qsizetype end = head.indexOf("?>");
  const qsizetype at = head.indexOf("encoding");
  if (end < 0 || at < 0 || at > end) return {};
  // Steps over the 8 letters of "encoding": from encoding = "CP1251" the loop reaches the quote,
  // and the result is cp1251.
  qsizetype i = at + 8;
  while (i < end && (head[i] == ' ' || head[i] == '=')) ++i;
  if (i >= end || (head[i] != '"' && head[i] != '\'')) return {};
  const char quote = head[i];
  const qsizetype close = head.indexOf(quote, i + 1);
  if (close < 0 || close > end) return {};
  return head.sliced(i + 1, close - i - 1).toByteArray().toLower();
}

bool DeclaresWindows1251(QByteArrayView bytes) {
  const QByteArray encoding = DeclaredEncoding(bytes);
  return encoding == "windows-1251" || encoding == "cp1251";
}

// Lines count from 1: offset 2 in "a\nb" has one newline before it and gives 2. The clamp lets an
// offset outside the bytes, or empty bytes, still give a line.
int LineAt(QByteArrayView bytes, qsizetype offset) {
  return static_cast<int>(bytes.first(std::clamp<qsizetype>(offset, 0, bytes.size())).count('\n')) + 1;
}

// The character of an entity name ("lt", "#1081", "#x439"), or nothing for a name it does not know.
std::optional<QString> EntityText(QStringView name) {
  static const std::pair<QLatin1String, QChar> named[] = {
      {QLatin1String("lt"), QLatin1Char('<')},    {QLatin1String("gt"), QLatin1Char('>')},
      {QLatin1String("amp"), QLatin1Char('&')},   {QLatin1String("quot"), QLatin1Char('"')},
      {QLatin1String("apos"), QLatin1Char('\'')},
  };
  for (const auto& [entity, character] : named)
    if (name == entity) return QString(character);
  if (!name.startsWith(QLatin1Char('#'))) return std::nullopt;
  // "#x439" is read from its third character in base 16 and "#1081" from its second in base 10;
  // both give 1081.
  const bool hex = name.size() > 1 && (name[1] == QLatin1Char('x') || name[1] == QLatin1Char('X'));
  bool ok = false;
  const char32_t code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
  if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  // A code above 0xFFFF takes two QChars, hence a string as the result.
  return QString::fromUcs4(&code, 1);
}

// Entities resolved as the XML reader would; one it does not know stays as written.
QString ResolveEntities(const QString& text) {
  if (!text.contains(QLatin1Char('&'))) return text;
  QString resolved;
  resolved.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    // In "a & b &lt;" the first "&" finds the far semicolon, and " b &lt" is no entity. Just that
    // "&" is copied, so the scan still meets "&lt;". Resolved text is not scanned again:
    // "&amp;lt;" becomes "&lt;".
    const qsizetype semicolon = text[i] == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i + 1) : -1;
    const std::optional<QString> entity =
        semicolon < 0 ? std::nullopt : EntityText(QStringView(text).sliced(i + 1, semicolon - i - 1));
    if (entity) {
      resolved += *entity;
      i = semicolon + 1;
    } else {
      resolved += text[i++];
    }
  }
  return resolved;
}

}  // namespace

TQuestionFile::TQuestionFile(QByteArray bytes) : bytes_(std::move(bytes)) {
  qsizetype skipped = 0;
  // A declared Windows-1251 wins over detection. A byte order mark before the declaration hides it
  // from DeclaredEncoding, so such a file goes to detection.
  if (DeclaresWindows1251(bytes_)) {
    windows1251_ = true;
  } else {
    const platform::TextEncoding encoding = platform::DetectEncoding(bytes_);
    windows1251_ = encoding == platform::TextEncoding::Cp1251;
    if (encoding == platform::TextEncoding::Utf8Bom) skipped = 3;
  }
  // Naming UTF-8 for either code page keeps pugixml from converting, so Decode gets the original
  // bytes. The nodes point into bytes_, which must stay unchanged while they are used. The parser
  // counts its offset after the skipped mark, so the mark is added back for errorOffset_.
  const pugi::xml_parse_result parsed =
      document_.load_buffer_inplace(bytes_.data() + skipped, static_cast<size_t>(bytes_.size() - skipped),
                                    kParseOptions, pugi::encoding_utf8);
  if (parsed)
    root_ = document_.child("LISTDATA");
  else
    errorOffset_ = skipped + static_cast<qsizetype>(parsed.offset);
}

QString TQuestionFile::Decode(const char* bytes) const {
  const QByteArrayView view(bytes, static_cast<qsizetype>(std::strlen(bytes)));
  return windows1251_ ? platform::DecodeCp1251(view) : QString::fromUtf8(view);
}

QString TQuestionFile::Text(const pugi::xml_node& element) const {
  const pugi::xml_node only = element.first_child();
  // The usual element with a single text child needs no walk.
  if (only && only.type() == pugi::node_pcdata && !only.next_sibling())
    return ResolveEntities(Decode(only.value())).trimmed();
  QString text;
  // For "a<b>c</b>d" the walk collects "acd". Entities are resolved in plain text but not in
  // CDATA, where "&" is literal. Trimming waits until the end, so spaces where pieces meet
  // survive.
  for (pugi::xml_node node = only; node;) {
    if (node.type() == pugi::node_pcdata) text += ResolveEntities(Decode(node.value()));
    if (node.type() == pugi::node_cdata) text += Decode(node.value());
    // Depth first, in document order, without leaving the element.
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != element && !node.next_sibling()) node = node.parent();
    // Climbing back to the element ends the walk before its own siblings are reached.
    if (!node || node == element) break;
    node = node.next_sibling();
  }
  return std::move(text).trimmed();
}

// A missing attribute reads as empty. Unlike Text, the value is not trimmed.
QString TQuestionFile::Attribute(const pugi::xml_node& node, const char* name) const {
  return ResolveEntities(Decode(node.attribute(name).value()));
}

QString TQuestionFile::Name(const pugi::xml_node& node) const { return Decode(node.name()); }

std::unique_ptr<TQuestionFile> ParseQuestionFile(QByteArray bytes) {
  return std::make_unique<TQuestionFile>(std::move(bytes));
}

std::unique_ptr<TQuestionFile> TakeQuestionFile(const QString& fileName, std::unique_ptr<TQuestionFile> file) {
  if (!file->IsXml()) {
    // The parse has changed its bytes: the line is counted in the file read again.
    platform::ShowMessage(platform::MessageKind::Error,
                          QStringLiteral("Файл вопросов %1 не читается как XML: ошибка в строке %2")
                              .arg(fileName)
                              .arg(LineAt(ReadPackBytes(fileName).View(), file->ErrorOffset())));
  } else if (!file->Root()) {
    platform::ShowMessage(
        platform::MessageKind::Error,
        QStringLiteral("В файле вопросов %1 нет корневого элемента LISTDATA").arg(fileName));
  }
  return file;
}

std::unique_ptr<TQuestionFile> LoadQuestionFile(const QString& fileName) {
  // The parse overwrites these bytes. An empty file that exists in the pack still goes to the
  // parser, which rejects it, so it gets the XML message.
  QByteArray bytes = ReadPackCopy(fileName);
  // A file the pack cannot find has had its message; it gives nothing without another.
  if (bytes.isEmpty() && !PackFileExists(fileName)) return std::make_unique<TQuestionFile>();
  return TakeQuestionFile(fileName, ParseQuestionFile(std::move(bytes)));
}

// Folds A to Z in the node's name alone, so an argument with a capital letter never matches. Both
// strings must end together: "ask" does not match "asks".
bool NameIs(const pugi::xml_node& node, const char* lowerCaseName) {
  const char* name = node.name();
  for (; *name != '\0' && *lowerCaseName != '\0'; ++name, ++lowerCaseName) {
    const char c = (*name >= 'A' && *name <= 'Z') ? static_cast<char>(*name - 'A' + 'a') : *name;
    if (c != *lowerCaseName) return false;
  }
  return *name == '\0' && *lowerCaseName == '\0';
}
