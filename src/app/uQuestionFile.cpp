/*
 * Turns a question file from the pack into an XML tree and offers helpers for reading its nodes.
 * LoadQuestionFile fetches the bytes, has them converted to UTF-8, parses them and looks up the
 * LISTDATA root. A caller always gets an object back and has to test its root, which stays unset
 * when loading fails. ElementText and NameIs then work on the nodes of that tree.
 */
#include "uQuestionFile.h"

#include <array>

#include "CodePage.h"
#include "Messages.h"
#include "gPack.h"

namespace {

// The parser's defaults drop comments and processing instructions; the two extra flags keep them
// as nodes.
constexpr auto kParseOptions = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

// UTF-8 of each Windows-1251 byte (one to three bytes), built from the platform's code page.
struct Cp1251Utf8Table {
  std::array<std::array<char, 3>, 256> bytes{};
  std::array<unsigned char, 256> sizes{};
  Cp1251Utf8Table() {
    for (int b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      // The cut to three bytes keeps the copy below within its slot.
      const QByteArray utf8 = platform::DecodeCp1251(QByteArrayView(&c, 1)).toUtf8().left(3);
      std::copy(utf8.cbegin(), utf8.cend(), bytes[static_cast<size_t>(b)].begin());
      sizes[static_cast<size_t>(b)] = static_cast<unsigned char>(utf8.size());
    }
  }
};

QByteArray Cp1251ToUtf8(QByteArrayView bytes) {
  static const Cp1251Utf8Table table;
  // Three bytes are reserved for each input byte, the longest sequence the table holds, so the
  // loop needs no bounds checks.
  QByteArray utf8(bytes.size() * 3, Qt::Uninitialized);
  char* out = utf8.data();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      *out++ = c;
      continue;
    }
    const auto& sequence = table.bytes[b];
    // Three bytes are always written but out advances only by the real length; the next character
    // or the final truncate disposes of the rest. Byte 0xC0 becomes D0 90 and advances by two.
    out[0] = sequence[0];
    out[1] = sequence[1];
    out[2] = sequence[2];
    out += table.sizes[b];
  }
  utf8.truncate(out - utf8.constData());
  return utf8;
}

// The encoding named by the XML declaration, lower-cased; empty without one.
QByteArray DeclaredEncoding(QByteArrayView bytes) {
  // Only the first 256 bytes are searched. A declaration that does not start at the very first
  // byte, or does not end within them, counts as absent.
  const QByteArrayView head = bytes.first(std::min<qsizetype>(bytes.size(), 256));
  if (!head.startsWith("<?xml")) return {};
  const qsizetype end = head.indexOf("?>");
  const qsizetype at = head.indexOf("encoding");
  if (end < 0 || at < 0 || at > end) return {};
  // Skips the eight letters of "encoding", then any spaces and equals signs up to the opening
  // quote.
  qsizetype i = at + 8;
  while (i < end && (head[i] == ' ' || head[i] == '=')) ++i;
  if (i >= end || (head[i] != '"' && head[i] != '\'')) return {};
  const char quote = head[i];
  // The value must close with the same kind of quote that opened it, before the declaration ends.
  const qsizetype close = head.indexOf(quote, i + 1);
  if (close < 0 || close > end) return {};
  return head.sliced(i + 1, close - i - 1).toByteArray().toLower();
}

bool DeclaresWindows1251(QByteArrayView bytes) {
  const QByteArray encoding = DeclaredEncoding(bytes);
  return encoding == "windows-1251" || encoding == "cp1251";
}

int LineAt(QByteArrayView bytes, qsizetype offset) {
  return static_cast<int>(bytes.first(std::clamp<qsizetype>(offset, 0, bytes.size())).count('\n')) + 1;
}

}  // namespace

QByteArray QuestionFileUtf8(QByteArrayView bytes) {
  // A declared Windows-1251 wins over detection, so such a file is converted even if its bytes
  // would also pass as UTF-8.
  if (!DeclaresWindows1251(bytes)) {
    switch (platform::DetectEncoding(bytes)) {
      case platform::TextEncoding::Utf8Bom:
        // Drops the three bytes of the byte order mark.
        return bytes.sliced(3).toByteArray();
      case platform::TextEncoding::Utf8:
        return bytes.toByteArray();
      case platform::TextEncoding::Cp1251:
        break;
    }
  }
  return Cp1251ToUtf8(bytes);
}

std::unique_ptr<RQuestionFile> LoadQuestionFile(const QString& fileName) {
  auto file = std::make_unique<RQuestionFile>();
  const TPack pack(fileName);
  // An empty file that does exist goes on to the parser, which rejects it for having no document
  // element.
  if (pack.data().isEmpty() && !PackFileExists(fileName)) return file;  // the pack has said so
  const QByteArray utf8 = QuestionFileUtf8(pack.data());
  // The encoding is passed explicitly because the declaration may still name the one used before
  // conversion. load_buffer makes its own copy, so utf8 need not outlive this function.
  const pugi::xml_parse_result parsed =
      file->document.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()), kParseOptions, pugi::encoding_utf8);
  if (!parsed) {
    platform::ShowMessage(platform::MessageKind::Error,
                          QStringLiteral("Файл вопросов %1 не читается как XML: ошибка в строке %2")
                              .arg(fileName)
                              .arg(LineAt(utf8, parsed.offset)));
    return file;
  }
  file->root = file->document.child("LISTDATA");
  if (!file->root)
    platform::ShowMessage(platform::MessageKind::Error,
                          QStringLiteral("В файле вопросов %1 нет корневого элемента LISTDATA").arg(fileName));
  return file;
}

// Joins the text of the element and all its descendants: text a, a child holding b, then text c
// give abc. Comments add nothing, spaces are trimmed only at the two ends, and an empty or null
// element gives an empty string.
QString ElementText(const pugi::xml_node& element) {
  QByteArray text;
  for (pugi::xml_node node = element.first_child(); node;) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
    // Depth first, in document order, without leaving the element.
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && node != element && !node.next_sibling()) node = node.parent();
    // The climb came back to the element itself, so its whole subtree has been visited.
    if (!node || node == element) break;
    node = node.next_sibling();
  }
  return QString::fromUtf8(text).trimmed();
}

// Folds only the ASCII capitals of the node's name, so the second argument must already be in
// lower case or it cannot match.
bool NameIs(const pugi::xml_node& node, const char* lowerCaseName) {
  const char* name = node.name();
  for (; *name != '\0' && *lowerCaseName != '\0'; ++name, ++lowerCaseName) {
    const char c = (*name >= 'A' && *name <= 'Z') ? static_cast<char>(*name - 'A' + 'a') : *name;
    if (c != *lowerCaseName) return false;
  }
  // Both names must end together: "item" does not match "items".
  return *name == '\0' && *lowerCaseName == '\0';
}
