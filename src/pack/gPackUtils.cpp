/*
 * Turns files named by the caller into text, lines or pictures, with ReadPackBytes choosing
 * between pack and disk. Text is decoded as a whole, then broken up by one line walker, which
 * serves both the list and the CR LF form. A picture passes from its first bytes to a format, then
 * through the size check to the decoder. Failures on that path are thrown as PictureError, whose
 * FileMissing flag decides whether ShowPictureError displays it.
 */
#include "pack/gPackUtils.h"

#include <QBuffer>
#include <QImageReader>

#include "pack/PictureFormat.h"
#include "platform/CodePage.h"
#include "platform/Messages.h"

std::unique_ptr<TPack> OpenPackStream(const QString& fileName) { return std::make_unique<TPack>(fileName); }

QString LoadPackText(const QString& fileName) {
  return WithCrLfLineEnds(platform::DecodeContentText(ReadPackBytes(fileName).View()));
}

QStringList LoadPackList(const QString& fileName) {
  return SplitTextLines(platform::DecodeContentText(ReadPackBytes(fileName).View()));
}

namespace {

// Calls onLine with each line of the text, broken at CR LF, LF or CR; the end of the text ends a
// line only when that line is not empty.
template <typename OnLine>
void ForEachLine(QStringView text, OnLine onLine) {
  // Start marks the first character of the current line. For "a\r\n\nb" the calls get "a", an
  // empty line and "b"; a final line break adds no empty line after it.
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
    onLine(text.sliced(start, i - start));
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
    start = i + 1;
  }
  if (start < text.size()) onLine(text.sliced(start));
}

}  // namespace

QStringList SplitTextLines(const QString& text) {
  QStringList lines;
  ForEachLine(text, [&lines](QStringView line) { lines.append(line.toString()); });
  return lines;
}

QString WithCrLfLineEnds(QStringView text) {
  QString ended;
  ended.reserve(text.size() + 2);
  ForEachLine(text, [&ended](QStringView line) { ended.append(line).append(u"\r\n"); });
  return ended;
}

// The text is stored as UTF-8, which ShowPictureError relies on when it reads what() back.
PictureError::PictureError(const QString& text, bool fileMissing)
    : std::runtime_error(text.toStdString()), FileMissing(fileMissing) {}

void CheckPictureSize(QImageReader& reader, const QString& fileName) {
  const QSize size = reader.size();
  // Widening to 64 bits before multiplying keeps huge header sizes from overflowing int. The limit
  // is 33554432 pixels, so 5792 × 5792 passes and 5793 × 5793 is refused.
  if (qint64(size.width()) * size.height() > kMaxPicturePixels)
    throw PictureError(QStringLiteral("Рисунок %1 слишком велик: %2 × %3 точек")
                           .arg(fileName)
                           .arg(size.width())
                           .arg(size.height()),
                       false);
  // The limit is in megabytes, 128 here, and holds for every QImageReader in the process.
  QImageReader::setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)));
}

namespace {

// A JPEG cut short still decodes (grey below the cut) unless its end marker is looked for.
bool LacksJpegEnd(const QByteArray& bytes) { return !bytes.contains("\xFF\xD9"); }

QImage DecodePicture(const QString& fileName, const QByteArray& bytes) {
  const PictureKind kind = PictureKindOf(bytes);
  if (kind == PictureKind::None)
    throw PictureError(QStringLiteral("Файл %1 — не рисунок BMP, JPEG, PNG или GIF").arg(fileName), false);
  const QString damaged = QStringLiteral("Не удалось прочитать рисунок ") + fileName;
  if (kind == PictureKind::Jpeg && LacksJpegEnd(bytes)) throw PictureError(damaged, false);
  QBuffer stream;
  stream.setData(bytes);
  stream.open(QIODevice::ReadOnly);
  QImageReader reader(&stream, PictureDecoderOf(kind));
  // Only the decoder chosen from the first bytes may try the data.
  reader.setAutoDetectImageFormat(false);
  CheckPictureSize(reader, fileName);
  QImage picture = reader.read();
  if (picture.isNull()) throw PictureError(damaged, false);
  return picture;
}

}  // namespace

QImage LoadPackBitmap(const QString& fileName) {
  const TPackBytes bytes = ReadPackBytes(fileName);
  // Emptiness alone does not prove absence, since an existing file may have no bytes.
  if (bytes.IsEmpty() && !PackFileExists(fileName))
    throw PictureError(QStringLiteral("Не найден файл ") + fileName, true);
  // The borrowed array points into bytes, which must outlive the decoding.
  return DecodePicture(fileName, bytes.Borrowed());
}

void ShowPictureError(const PictureError& error) {
  if (!error.FileMissing) platform::ShowMessage(platform::MessageKind::Error, QString::fromUtf8(error.what()));
}
