#pragma once
// The pack-backed loaders: a file as text, lines or a picture.
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

#include "pack/gPack.h"

std::unique_ptr<TPack> OpenPackStream(const QString& fileName);
QString LoadPackText(const QString& fileName);  // every line followed by CR LF
QStringList LoadPackList(const QString& fileName);
// Splits text into lines at CR LF, LF or CR, as the platform's string list does.
QStringList SplitTextLines(const QString& text);
// The lines SplitTextLines finds, each followed by CR LF, without a string for each line.
QString WithCrLfLineEnds(QStringView text);

// Thrown when a picture cannot be decoded.
class PictureError : public std::runtime_error {
 public:
  PictureError(const QString& text, bool fileMissing);
  // The file is found nowhere; the pack has said so already.
  bool FileMissing;
};
// Pictures of more pixels are refused before they are decoded (32-bit, this makes 128 MB).
inline constexpr qint64 kMaxPicturePixels = 32 * 1024 * 1024;
// Throws PictureError when the reader's header says the picture is larger than that, and bounds
// what decoders allocate.
void CheckPictureSize(QImageReader& reader, const QString& fileName);
// The picture decoded by what its first bytes say it is (BMP, JPEG, PNG, or the first frame of a
// GIF), whatever its name says. Throws PictureError for a missing, unknown, damaged or too large one.
QImage LoadPackBitmap(const QString& fileName);
// Shows the error, unless it is a missing file the pack has reported already.
void ShowPictureError(const PictureError& error);
