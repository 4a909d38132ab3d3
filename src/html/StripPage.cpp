/*
 * Turns thumbnail list lines into items and writes the strip's HTML from a state holding such
 * items. NormalizeList splits each line and makes its paths comparable; StripHtml runs a
 * short-lived StripWriter, which gathers the document line by line: the previous arrow, the
 * thumbnails, then the next arrow. Thumbnail links carry the item's name and arrow links a "$"
 * command, so whoever handles the clicks can tell them apart.
 */
#include "html/StripPage.h"

#include <QHash>

#include "pack/gPack.h"
#include "util/uUtils.h"

namespace {

QString AbsoluteLowerPath(const QString& path) {
  // An empty path stays empty, since an empty name is what tells ThumbnailLine to write no link.
  return path.isEmpty() ? path : ResolveDiskPath(path, ProgramFolder()).toLower();
}

RStripItem ItemOfLine(const QString& line) {
  // Splits at the first "=" and then at the first ";" after it: "T1.jpg=Big.jpg;Look; here" gives
  // the image T1.jpg, the name Big.jpg and the hint "Look; here". Without a semicolon, left(-1)
  // returns the whole rest as the name.
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  if (equals < 0) return {QString(), AbsoluteLowerPath(line), QString()};
  const QString rest = line.mid(equals + 1);
  const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
  return {AbsoluteLowerPath(rest.left(semicolon)), AbsoluteLowerPath(line.left(equals)),
          semicolon < 0 ? QString() : rest.mid(semicolon + 1)};
}

// Both frames leave a table, row and cell open; ThumbnailLine writes the matching end tags.
const QString kRedFrame = QStringLiteral(
    "<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" cellspacing=\"0\" "
    "bordercolor=\"#FF0000\"><tr><td>");
const QString kWhiteFrame = QStringLiteral(
    "<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" cellspacing=\"0\"  "
    "bordercolor=\"#FFFFFF\"><tr><td>");

QString PictureCell(const QString& source) { return QStringLiteral("<td><img src=\"%1\"></td>").arg(source); }

QString ArrowCell(const QString& command, const QString& source) {
  // Both values go in through one arg call, so a "%1" inside a picture name is not replaced.
  return QStringLiteral("<td><a href=\"$%1\"><img src=\"%2\" Active></a></td>").arg(command, source);
}

// Writes the page's lines, every picture name through the source function.
class StripWriter {
 public:
  StripWriter(const RStripState& strip, const PictureSourceFunction& source)
      : strip_(strip), source_(source) {}

  QStringList Lines() {
    lines_ = {QStringLiteral("<html>"), QStringLiteral("<head></head>"),
              QStringLiteral("<body Link=FFFFFF leftMargin=0 topMargin=1 rigthMargin=0>")};
    if (strip_.centered) lines_ << QStringLiteral("<center>");
    lines_ << QStringLiteral("<table border=\"0\"><tr>");
    if (!strip_.prevImage.isEmpty()) lines_ << PrevArrowLine();
    WriteItems();
    if (!strip_.nextImage.isEmpty()) lines_ << NextArrowLine();
    lines_ << QStringLiteral("</tr></table>");
    if (strip_.centered) lines_ << QStringLiteral("</center>");
    lines_ << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines_;
  }

 private:
  QString Source(const QString& name) const { return source_ ? source_(name) : name; }

  QString PrevArrowLine() const {
    // The arrow loses its link only at the first item, and only if a start picture is given;
    // otherwise it stays clickable even there.
    if (strip_.currentIndex != 0 || strip_.prevImageStart.isEmpty())
      return ArrowCell(QStringLiteral("prev"), Source(strip_.prevImage));
    return PictureCell(Source(strip_.prevImageStart));
  }

  QString NextArrowLine() const {
    // Mirrors the previous arrow at the other end: with five items, index 4 shows the end picture.
    if (strip_.currentIndex == strip_.items.size() - 1 && !strip_.nextImageEnd.isEmpty())
      return PictureCell(Source(strip_.nextImageEnd));
    return ArrowCell(QStringLiteral("next"), Source(strip_.nextImage));
  }

  // An item shows the picture of the first item of its name.
  void WriteItems() {
    QHash<QString, QString> firstSource;
    // The source function is called once for each distinct name, however many items share it.
    for (const RStripItem& item : strip_.items)
      if (!firstSource.contains(item.name)) firstSource.insert(item.name, Source(item.image));
    for (const RStripItem& item : strip_.items) {
      lines_ << QStringLiteral("<td>")
             << ThumbnailLine(item.name, firstSource.value(item.name), item.name == strip_.currentName)
             << QStringLiteral("</td>");
    }
  }

  static QString ThumbnailLine(const QString& name, const QString& source, bool selected) {
    const QString picture = QStringLiteral("<img src=\"") + source + QStringLiteral("\">");
    // Tested before the selection, so a nameless item gets neither frame nor link even when
    // currentName is empty too.
    if (name.isEmpty()) return picture;
    if (selected) return kRedFrame + picture + QStringLiteral("</td></tr></table>");
    return kWhiteFrame + QStringLiteral("<a href=\"") + name + QStringLiteral("\">") + picture +
           QStringLiteral("</a></td></tr></table>");
  }

  // References, not copies: the state and the function must outlive the writer, which holds for
  // the temporary in StripHtml.
  const RStripState& strip_;
  const PictureSourceFunction& source_;
  QStringList lines_;
};

}  // namespace

QList<RStripItem> NormalizeList(const QStringList& lines) {
  QList<RStripItem> items;
  for (const QString& line : lines) {
    // Counts the items kept, so blank lines do not use up the limit.
    if (items.size() == kMaxStripItems) break;
    if (!line.trimmed().isEmpty()) items.append(ItemOfLine(line));
  }
  return items;
}

QString StripHtml(const RStripState& strip, const PictureSourceFunction& source) {
  if (strip.items.isEmpty()) return {};
  return StripWriter(strip, source).Lines().join(QStringLiteral("\r\n"));
}
