#include "pack/gPackUtils.h"

#include <QBuffer>
#include <QImageReader>

#include "platform/CodePage.h"
#include "platform/LogicalNames.h"

std::unique_ptr<TPack> OpenPackStream(const QString& fileName) { return std::make_unique<TPack>(fileName); }

QString LoadPackText(const QString& fileName) {
  QString text;
  for (const QString& line : LoadPackList(fileName)) text += line + QStringLiteral("\r\n");
  return text;
}

QStringList LoadPackList(const QString& fileName) {
  const TPack pack(fileName);
  return SplitTextLines(platform::DecodeContentText(pack.data()));
}

QStringList SplitTextLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    lines.append(text.mid(start, i - start));
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.append(text.mid(start));
  return lines;
}

QImage LoadPackBitmap(const QString& fileName) {
  const TPack pack(fileName);
  const char* format = platform::LowerExtensionOf(fileName) == QLatin1String(".bmp") ? "BMP" : "JPG";
  QBuffer stream;
  stream.setData(pack.data());
  stream.open(QIODevice::ReadOnly);
  QImageReader reader(&stream, format);
  reader.setAutoDetectImageFormat(false);  // otherwise Qt decodes whatever the content is
  QImage picture = reader.read();
  if (picture.isNull())
    throw PictureError((QStringLiteral("Не удалось прочитать рисунок ") + fileName).toStdString());
  return picture;
}
