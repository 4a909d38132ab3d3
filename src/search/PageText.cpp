#include "search/PageText.h"

#include <QHash>
#include <QSet>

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

// An attribute of a tag's inside, quoted or not; empty when it has none.
// The key counts as a name only where one begins (after a blank) and where "=" follows it, so that
// "data-src" or "srcset" is not taken for "src".
qsizetype ValueStartOf(QStringView inside, const QString& key) {
  for (qsizetype at = inside.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
       at = inside.indexOf(key, at + 1, Qt::CaseInsensitive)) {
    if (at > 0 && !inside[at - 1].isSpace()) continue;
    qsizetype i = at + key.size();
    while (i < inside.size() && inside[i].isSpace()) ++i;
    if (i < inside.size() && inside[i] == u'=') return i + 1;
  }
  return -1;
}

QString AttributeOf(QStringView inside, const QString& key) {
  qsizetype i = ValueStartOf(inside, key);
  if (i < 0) return {};
  while (i < inside.size() && inside[i].isSpace()) ++i;
  if (i >= inside.size()) return {};
  const QChar quote = inside[i];
  if (quote == u'"' || quote == u'\'') {
    const qsizetype end = inside.indexOf(quote, i + 1);
    return DecodeEntities(inside.mid(i + 1, (end < 0 ? inside.size() : end) - i - 1).toString());
  }
  qsizetype end = i;
  while (end < inside.size() && !inside[end].isSpace() && inside[end] != u'>') ++end;
  return DecodeEntities(inside.mid(i, end - i).toString());
}

const QString kHref = QStringLiteral("href");
const QString kSrc = QStringLiteral("src");

// The tags whose src the engine loads with the page.
bool LoadsSource(const QString& name) {
  static const QSet<QString> tags{QStringLiteral("img"),   QStringLiteral("script"), QStringLiteral("iframe"),
                                  QStringLiteral("frame"), QStringLiteral("embed"),  QStringLiteral("source"),
                                  QStringLiteral("audio"), QStringLiteral("video"),  QStringLiteral("input"),
                                  QStringLiteral("track")};
  return tags.contains(name);
}

void AppendBounded(QStringList& list, QList<int>& lines, const QString& value, int line) {
  if (value.isEmpty() || list.size() >= kMaxPageLinks) return;
  list.append(value);
  lines.append(line);
}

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
  enum class Reading { Everything, ReferencesOnly };
  PageReader(const QString& html, Reading reading) : html_(html), withText_(reading == Reading::Everything) {}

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
    if (!tag.closing) ReadReferences(tag, inside, LineAt(open));
    if (!tag.closing && (tag.name == u"script" || tag.name == u"style")) return SkipTo(tag.name, after);
    Enter(tag);
    return after;
  }

  void ReadReferences(const Tag& tag, QStringView inside, int line) {
    if (tag.name == u"a") {
      AppendBounded(page_.links, page_.linkLines, AttributeOf(inside, kHref), line);
    } else if (tag.name == u"link") {
      AppendBounded(page_.sources, page_.sourceLines, AttributeOf(inside, kHref), line);
    } else if (LoadsSource(tag.name)) {
      AppendBounded(page_.sources, page_.sourceLines, AttributeOf(inside, kSrc), line);
    }
  }

  // Tags are read in page order: the lines are counted on from the last tag asked about.
  int LineAt(qsizetype offset) {
    line_ += static_cast<int>(QStringView(html_).mid(counted_, offset - counted_).count(u'\n'));
    counted_ = offset;
    return line_;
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
    if (!withText_) return;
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
  const bool withText_;
  qsizetype counted_ = 0;  // where the lines are counted to
  int line_ = 1;
  PageText page_;
  QString heading_;
  Part part_ = Part::Body;
};

}  // namespace

PageText ExtractPageText(QByteArrayView html) {
  const QString text = platform::DecodeContentText(html);
  return PageReader(text, PageReader::Reading::Everything).Read();
}

PageText ExtractPageReferences(QByteArrayView html) {
  const QString text = platform::DecodeContentText(html);
  return PageReader(text, PageReader::Reading::ReferencesOnly).Read();
}

QString FoldYo(QString text) {
  text.replace(u'ё', u'е');
  text.replace(u'Ё', u'Е');
  return text;
}
