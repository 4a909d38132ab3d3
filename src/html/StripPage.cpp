#include "html/StripPage.h"

#include <QHash>

#include "pack/gPack.h"
#include "util/uUtils.h"

namespace {

QString AbsoluteLowerPath(const QString& path) {
  return path.isEmpty() ? path : ResolveDiskPath(path, ProgramFolder()).toLower();
}

RStripItem ItemOfLine(const QString& line) {
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  if (equals < 0) return {QString(), AbsoluteLowerPath(line), QString()};
  const QString rest = line.mid(equals + 1);
  const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
  return {AbsoluteLowerPath(rest.left(semicolon)), AbsoluteLowerPath(line.left(equals)),
          semicolon < 0 ? QString() : rest.mid(semicolon + 1)};
}

const QString kRedFrame = QStringLiteral(
    "<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" cellspacing=\"0\" "
    "bordercolor=\"#FF0000\"><tr><td>");
const QString kWhiteFrame = QStringLiteral(
    "<table width=\"52\" height=\"52\" border=\"1\" cellpadding=\"0\" cellspacing=\"0\"  "
    "bordercolor=\"#FFFFFF\"><tr><td>");

QString PictureCell(const QString& image) { return QStringLiteral("<td><img src=\"%1\"></td>").arg(image); }

QString ArrowCell(const QString& command, const QString& image) {
  return QStringLiteral("<td><a href=\"$%1\"><img src=\"%2\" Active></a></td>").arg(command, image);
}

QString PrevArrowLine(const RStripState& strip) {
  if (strip.currentIndex != 0 || strip.prevImageStart.isEmpty())
    return ArrowCell(QStringLiteral("prev"), strip.prevImage);
  return PictureCell(strip.prevImageStart);
}

QString NextArrowLine(const RStripState& strip) {
  if (strip.currentIndex == strip.items.size() - 1 && !strip.nextImageEnd.isEmpty())
    return PictureCell(strip.nextImageEnd);
  return ArrowCell(QStringLiteral("next"), strip.nextImage);
}

QString ThumbnailLine(const QString& name, const QString& image, bool selected) {
  const QString picture = QStringLiteral("<img src=\"") + image + QStringLiteral("\">");
  if (name.isEmpty()) return picture;
  if (selected) return kRedFrame + picture + QStringLiteral("</td></tr></table>");
  return kWhiteFrame + QStringLiteral("<a href=\"") + name + QStringLiteral("\">") + picture +
         QStringLiteral("</a></td></tr></table>");
}

}  // namespace

QList<RStripItem> NormalizeList(const QStringList& lines) {
  QList<RStripItem> items;
  for (const QString& line : lines) {
    if (items.size() == kMaxStripItems) break;
    if (!line.trimmed().isEmpty()) items.append(ItemOfLine(line));
  }
  return items;
}

// An item shows the picture of the first item of its name.
QString StripHtml(const RStripState& strip) {
  if (strip.items.isEmpty()) return {};
  QHash<QString, QString> firstImage;
  for (const RStripItem& item : strip.items)
    if (!firstImage.contains(item.name)) firstImage.insert(item.name, item.image);
  QStringList lines{QStringLiteral("<html>"), QStringLiteral("<head></head>"),
                    QStringLiteral("<body Link=FFFFFF leftMargin=0 topMargin=1 rigthMargin=0>")};
  if (strip.centered) lines << QStringLiteral("<center>");
  lines << QStringLiteral("<table border=\"0\"><tr>");
  if (!strip.prevImage.isEmpty()) lines << PrevArrowLine(strip);
  for (const RStripItem& item : strip.items) {
    lines << QStringLiteral("<td>")
          << ThumbnailLine(item.name, firstImage.value(item.name), item.name == strip.currentName)
          << QStringLiteral("</td>");
  }
  if (!strip.nextImage.isEmpty()) lines << NextArrowLine(strip);
  lines << QStringLiteral("</tr></table>");
  if (strip.centered) lines << QStringLiteral("</center>");
  lines << QStringLiteral("</body>") << QStringLiteral("</html>");
  return lines.join(QStringLiteral("\r\n"));
}
