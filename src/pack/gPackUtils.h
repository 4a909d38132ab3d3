#pragma once
// The pack-backed loaders: a file as text, lines or a picture.
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

#include "pack/gPack.h"

std::unique_ptr<TPack> OpenPackStream(const QString& fileName);
QString LoadPackText(const QString& fileName);  // every line followed by CR LF
QStringList LoadPackList(const QString& fileName);
// Splits text into lines at CR LF, LF or CR, as the platform's string list does.
QStringList SplitTextLines(const QString& text);

// Thrown when a picture cannot be decoded.
class PictureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
QImage LoadPackBitmap(const QString& fileName);  // throws PictureError
