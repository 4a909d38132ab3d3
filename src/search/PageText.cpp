#include "search/PageText.h"

#include <QHash>
#include <algorithm>
#include <cstring>

#include "platform/CodePage.h"

namespace {

// The part of the page a piece of text belongs to.
enum class Part { Body, Title, Heading };

const QHash<QString, QChar>& NamedEntities() {
  static const QHash<QString, QChar> entities{
      {QStringLiteral("amp"), u'&'},   {QStringLiteral("lt"), u'<'},     {QStringLiteral("gt"), u'>'},
      {QStringLiteral("quot"), u'"'},  {QStringLiteral("apos"), u'\''},  {QStringLiteral("nbsp"), u' '},
      {QStringLiteral("mdash"), u'—'}, {QStringLiteral("ndash"), u'–'},  {QStringLiteral("laquo"), u'«'},
      {QStringLiteral("raquo"), u'»'}, {QStringLiteral("hellip"), u'…'}, {QStringLiteral("shy"), u'\u00AD'},
  };
  return entities;
}

// The character of the entity that starts at text[at] ('&'), and how many characters it takes; a text
// that is no entity stands for itself.
QChar DecodeEntity(const QString& text, qsizetype at, qsizetype& length) {
  constexpr qsizetype kLongestEntity = 10;
  const qsizetype end = text.indexOf(u';', at);
  length = 1;
  if (end < 0 || end - at > kLongestEntity) return u'&';
  const QString name = text.mid(at + 1, end - at - 1);
  bool numeric = false;
  char32_t code = 0;
  if (name.startsWith(u"#x", Qt::CaseInsensitive))
    code = name.mid(2).toUInt(&numeric, 16);
  else if (name.startsWith(u'#'))
    code = name.mid(1).toUInt(&numeric, 10);
  if (numeric && code > 0 && code < 0x10000) {
    length = end - at + 1;
    return QChar(code);
  }
  const auto named = NamedEntities().constFind(name);
  if (named == NamedEntities().cend()) return u'&';
  length = end - at + 1;
  return *named;
}

QString DecodeEntities(const QString& text) {
  if (!text.contains(u'&')) return text;
  QString decoded;
  decoded.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    if (text[i] != u'&') {
      decoded.append(text[i++]);
      continue;
    }
    qsizetype length = 1;
    decoded.append(DecodeEntity(text, i, length));
    i += length;
  }
  return decoded;
}

QString Simplified(const QString& text) { return DecodeEntities(text).simplified(); }

// The tag's name in lower case, and whether it closes ("</p>").
struct Tag {
  QString name;
  bool closing = false;
};

Tag TagOf(QStringView inside) {
  Tag tag;
  qsizetype i = 0;
  if (i < inside.size() && inside[i] == u'/') {
    tag.closing = true;
    ++i;
  }
  const qsizetype start = i;
  while (i < inside.size() && (inside[i].isLetterOrNumber())) ++i;
  tag.name = inside.mid(start, i - start).toString().toLower();
  return tag;
}

// A character as a case-insensitive comparison takes it ("ſ" as "s", the Kelvin sign as "k").
char16_t Folded(QChar c) {
  if (c.unicode() >= 0x80) return c.toCaseFolded().unicode();
  return c >= u'A' && c <= u'Z' ? c.unicode() + (u'a' - u'A') : c.unicode();
}

// Text is a QStringView, or a QLatin1StringView of a tag that is ASCII throughout.
template <typename Text>
bool IsSpaceAt(Text text, qsizetype at) {
  return QChar(text[at]).isSpace();
}

// -1 when the character is not there.
template <typename Text>
qsizetype IndexOf(Text text, QChar c, qsizetype from) {
  for (qsizetype i = from; i < text.size(); ++i)
    if (QChar(text[i]) == c) return i;
  return -1;
}

// key: lower-case ASCII
template <typename Text>
bool ReadsAsKey(Text text, qsizetype at, QLatin1StringView key) {
  if (text.size() - at < key.size()) return false;
  for (qsizetype i = 0; i < key.size(); ++i)
    if (Folded(text[at + i]) != char16_t(key[i].unicode())) return false;
  return true;
}

// The key counts as a name only where one begins (after a blank) and where "=" follows it, so that
// "data-src" or "srcset" is not taken for "src".
template <typename Text>
qsizetype ValueStartOf(Text inside, QLatin1StringView key) {
  for (qsizetype at = 0; at + key.size() <= inside.size(); ++at) {
    if (!ReadsAsKey(inside, at, key) || (at > 0 && !IsSpaceAt(inside, at - 1))) continue;
    qsizetype i = at + key.size();
    while (i < inside.size() && IsSpaceAt(inside, i)) ++i;
    if (i < inside.size() && QChar(inside[i]) == u'=') return i + 1;
  }
  return -1;
}

// An attribute of a tag's inside, quoted or not; empty when it has none.
template <typename Text>
QString AttributeOf(Text inside, QLatin1StringView key) {
  qsizetype i = ValueStartOf(inside, key);
  if (i < 0) return {};
  while (i < inside.size() && IsSpaceAt(inside, i)) ++i;
  if (i >= inside.size()) return {};
  const QChar quote = inside[i];
  if (quote == u'"' || quote == u'\'') {
    const qsizetype end = IndexOf(inside, quote, i + 1);
    return DecodeEntities(inside.mid(i + 1, (end < 0 ? inside.size() : end) - i - 1).toString());
  }
  qsizetype end = i;
  while (end < inside.size() && !IsSpaceAt(inside, end) && QChar(inside[end]) != u'>') ++end;
  return DecodeEntities(inside.mid(i, end - i).toString());
}

constexpr QLatin1StringView kHref("href");
constexpr QLatin1StringView kSrc("src");

// The tags whose src the engine loads with the page.
template <typename Name>
bool LoadsSource(const Name& name) {
  static constexpr QLatin1StringView tags[] = {
      QLatin1StringView("img"),   QLatin1StringView("script"), QLatin1StringView("iframe"), QLatin1StringView("frame"),
      QLatin1StringView("embed"), QLatin1StringView("source"), QLatin1StringView("audio"),  QLatin1StringView("video"),
      QLatin1StringView("input"), QLatin1StringView("track")};
  return std::any_of(std::begin(tags), std::end(tags), [&](QLatin1StringView tag) { return name == tag; });
}

// A chapter links a few dozen names: room for them at once, instead of growing the lists step by step.
constexpr qsizetype kUsualPageLinks = 32;

void AppendBounded(QStringList& list, QList<int>& lines, const QString& value, int line) {
  if (value.isEmpty() || list.size() >= kMaxPageLinks) return;
  if (list.isEmpty()) {
    list.reserve(kUsualPageLinks);
    lines.reserve(kUsualPageLinks);
  }
  list.append(value);
  lines.append(line);
}

// The tags are known by their names in lower case.
template <typename Name>
bool NamesReferences(const Name& tag) {
  return tag == QLatin1StringView("a") || tag == QLatin1StringView("link") || LoadsSource(tag);
}

// The elements whose text runs to their end tag whatever it holds.
template <typename Name>
bool HoldsRawText(const Name& tag) {
  return tag == QLatin1StringView("script") || tag == QLatin1StringView("style");
}

template <typename Name, typename Text>
void AddReferences(PageText& page, const Name& tag, Text inside, int line) {
  if (tag == QLatin1StringView("a")) {
    AppendBounded(page.links, page.linkLines, AttributeOf(inside, kHref), line);
  } else if (tag == QLatin1StringView("link")) {
    AppendBounded(page.sources, page.sourceLines, AttributeOf(inside, kHref), line);
  } else if (LoadsSource(tag)) {
    AppendBounded(page.sources, page.sourceLines, AttributeOf(inside, kSrc), line);
  }
}

qsizetype NewlinesIn(QStringView text) { return text.count(u'\n'); }

// -1 when the byte is not there.
qsizetype IndexOfByte(QByteArrayView bytes, char c, qsizetype from) {
  if (from >= bytes.size()) return -1;
  const void* found = std::memchr(bytes.data() + from, c, bytes.size() - from);
  return found ? static_cast<const char*>(found) - bytes.data() : -1;
}

qsizetype NewlinesIn(QByteArrayView bytes) {
  qsizetype count = 0;
  for (qsizetype at = IndexOfByte(bytes, '\n', 0); at >= 0; at = IndexOfByte(bytes, '\n', at + 1)) ++count;
  return count;
}

// Tags are read in page order: the lines are counted on from the last tag asked about.
template <typename Text>
class TLineCounter {
 public:
  explicit TLineCounter(Text text) : text_(text) {}
  int At(qsizetype offset) {
    line_ += static_cast<int>(NewlinesIn(text_.sliced(counted_, offset - counted_)));
    counted_ = offset;
    return line_;
  }

 private:
  Text text_;
  qsizetype counted_ = 0;  // where the lines are counted to
  int line_ = 1;
};

bool IsHeading(const QString& name) {
  return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

// Tags after which the text does not run on into the next word.
bool BreaksWords(const QString& name) {
  static const QStringList breaking{QStringLiteral("p"),  QStringLiteral("br"), QStringLiteral("div"),
                                    QStringLiteral("li"), QStringLiteral("td"), QStringLiteral("th"),
                                    QStringLiteral("tr"), QStringLiteral("dt"), QStringLiteral("dd")};
  return IsHeading(name) || breaking.contains(name);
}

class PageReader {
 public:
  explicit PageReader(const QString& html) : html_(html) {}

  PageText Read() {
    qsizetype i = 0;
    while (i < html_.size()) {
      const qsizetype open = html_.indexOf(u'<', i);
      AddText(QStringView(html_).mid(i, (open < 0 ? html_.size() : open) - i));
      if (open < 0) break;
      i = ReadTag(open);
    }
    FlushHeading();
    page_.title = Simplified(page_.title);
    page_.body = Simplified(page_.body);
    return std::move(page_);
  }

 private:
  // Reads the tag at html_[open] ('<') and returns where the text after it starts.
  qsizetype ReadTag(qsizetype open) {
    if (QStringView(html_).mid(open, 4) == u"<!--") {
      const qsizetype end = html_.indexOf(QStringLiteral("-->"), open + 4);
      return end < 0 ? html_.size() : end + 3;
    }
    const qsizetype close = html_.indexOf(u'>', open);
    const qsizetype end = close < 0 ? html_.size() : close;
    const QStringView inside = QStringView(html_).mid(open + 1, end - open - 1);
    const Tag tag = TagOf(inside);
    const qsizetype after = close < 0 ? html_.size() : close + 1;
    if (!tag.closing && NamesReferences(tag.name)) AddReferences(page_, tag.name, inside, lines_.At(open));
    if (!tag.closing && HoldsRawText(tag.name)) return SkipTo(tag.name, after);
    Enter(tag);
    return after;
  }

  // Past the end tag of a script or style element.
  qsizetype SkipTo(const QString& name, qsizetype from) {
    const qsizetype end = html_.indexOf(QStringLiteral("</") + name, from, Qt::CaseInsensitive);
    if (end < 0) return html_.size();
    const qsizetype close = html_.indexOf(u'>', end);
    return close < 0 ? html_.size() : close + 1;
  }

  void Enter(const Tag& tag) {
    if (tag.name == u"title") {
      part_ = tag.closing ? Part::Body : Part::Title;
    } else if (IsHeading(tag.name)) {
      FlushHeading();
      part_ = tag.closing ? Part::Body : Part::Heading;
    }
    if (BreaksWords(tag.name)) AddText(u" ");
  }

  void AddText(QStringView text) {
    switch (part_) {
      case Part::Title:
        page_.title.append(text);
        break;
      case Part::Heading:
        heading_.append(text);
        break;
      case Part::Body:
        page_.body.append(text);
        break;
    }
  }

  void FlushHeading() {
    const QString heading = Simplified(heading_);
    if (!heading.isEmpty()) page_.headings.append(heading);
    heading_.clear();
  }

  const QString& html_;
  TLineCounter<QStringView> lines_{html_};
  PageText page_;
  QString heading_;
  Part part_ = Part::Body;
};

// The links and sources read from the page's bytes as PageReader reads them from its text. Markup, quotes
// and line ends are ASCII in either encoding of course content and no other byte decodes to ASCII, so
// only what the rules look at beyond ASCII is decoded: the insides of the tags that reference something,
// a tag's name that goes on past ASCII, and what follows "</" inside a script.
class ReferenceReader {
 public:
  explicit ReferenceReader(QByteArrayView html)
      : encoding_(platform::DetectEncoding(html)),
        html_(encoding_ == platform::TextEncoding::Utf8Bom ? html.sliced(3) : html) {}

  PageText Read() {
    qsizetype open = IndexOfByte(html_, '<', 0);
    while (open >= 0) open = IndexOfByte(html_, '<', ReadTag(open));
    return std::move(page_);
  }

 private:
  qsizetype ReadTag(qsizetype open) {
    if (html_.sliced(open).startsWith("<!--")) {
      const qsizetype end = html_.indexOf("-->", open + 4);
      return end < 0 ? html_.size() : end + 3;
    }
    const qsizetype close = IndexOfByte(html_, '>', open);
    const qsizetype end = close < 0 ? html_.size() : close;
    const QByteArrayView inside = html_.sliced(open + 1, end - open - 1);
    const qsizetype after = close < 0 ? html_.size() : close + 1;
    if (inside.startsWith('/')) return after;
    const QLatin1StringView name = NameOf(inside);
    if (NamesReferences(name)) ReadReferences(name, inside, lines_.At(open));
    return HoldsRawText(name) ? SkipTo(name, after) : after;
  }

  // A tag of ASCII alone is read as it stands.
  void ReadReferences(QLatin1StringView name, QByteArrayView inside, int line) {
    if (std::all_of(inside.begin(), inside.end(), IsAscii))
      AddReferences(page_, name, QLatin1StringView(inside), line);
    else
      AddReferences(page_, name, QStringView(Decoded(inside)), line);
  }

  // The name of an opening tag in lower case, when it is short enough to be one the rules know; else
  // empty. It is lowered into name_ and lives until the next tag.
  QLatin1StringView NameOf(QByteArrayView inside) {
    qsizetype end = 0;
    while (end < inside.size() && IsAsciiLetterOrDigit(inside[end])) ++end;
    if (end < inside.size() && !IsAscii(inside[end])) return NameOf(TagOf(Decoded(inside)).name);
    return Lowered(QLatin1StringView(inside.first(end)));
  }

  QLatin1StringView NameOf(const QString& decoded) {
    const bool ascii = std::all_of(decoded.cbegin(), decoded.cend(), [](QChar c) { return c.unicode() < 0x80; });
    return ascii ? Lowered(QLatin1StringView(decoded.toLatin1())) : QLatin1StringView();
  }

  QLatin1StringView Lowered(QLatin1StringView name) {
    if (name.size() > kLongestKnownName) return {};
    std::transform(name.begin(), name.end(), name_, AsciiLower);
    return QLatin1StringView(name_, name.size());
  }

  // Past the end tag; a letter beyond ASCII may fold onto an ASCII one ("ſ" onto "s"), so what follows
  // each "</" is compared as text.
  qsizetype SkipTo(QLatin1StringView name, qsizetype from) const {
    for (qsizetype end = html_.indexOf("</", from); end >= 0; end = html_.indexOf("</", end + 1)) {
      // A character takes at most four bytes.
      const QByteArrayView head = html_.sliced(end + 2).first(qMin(html_.size() - end - 2, name.size() * 4));
      if (!Decoded(head).startsWith(name, Qt::CaseInsensitive)) continue;
      const qsizetype close = IndexOfByte(html_, '>', end);
      return close < 0 ? html_.size() : close + 1;
    }
    return html_.size();
  }

  QString Decoded(QByteArrayView bytes) const {
    return encoding_ == platform::TextEncoding::Cp1251 ? platform::DecodeCp1251(bytes) : QString::fromUtf8(bytes);
  }

  static bool IsAscii(char c) { return static_cast<uchar>(c) < 0x80; }
  static char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
  static bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  }

  static constexpr qsizetype kLongestKnownName = 6;  // "script", "iframe", "source"
  const platform::TextEncoding encoding_;
  const QByteArrayView html_;
  char name_[kLongestKnownName];
  TLineCounter<QByteArrayView> lines_{html_};
  PageText page_;
};

}  // namespace

PageText ExtractPageText(QByteArrayView html) {
  const QString text = platform::DecodeContentText(html);
  return PageReader(text).Read();
}

PageText ExtractPageReferences(QByteArrayView html) { return ReferenceReader(html).Read(); }

QString FoldYo(QString text) {
  text.replace(u'ё', u'е');
  text.replace(u'Ё', u'Е');
  return text;
}
