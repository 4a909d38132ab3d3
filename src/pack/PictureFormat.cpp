/*
 * Tells a picture's kind from its leading signature bytes and maps the kind to the name of a Qt
 * image format.
 */
#include "pack/PictureFormat.h"

PictureKind PictureKindOf(QByteArrayView firstBytes) {
  if (firstBytes.size() < kPictureSniffBytes) return PictureKind::None;
  // The length test above makes index 4 valid; "GIF89a" has '9' there, and any other byte counts
  // as Gif87.
  if (firstBytes.startsWith("GIF8")) return firstBytes[4] == '9' ? PictureKind::Gif89 : PictureKind::Gif87;
  if (firstBytes.startsWith("BM")) return PictureKind::Bitmap;
  if (firstBytes.startsWith("\x89PNG\r\n\x1A\n")) return PictureKind::Png;
  if (firstBytes.startsWith("\xFF\xD8")) return PictureKind::Jpeg;
  return PictureKind::None;
}

const char* PictureDecoderOf(PictureKind kind) {
  switch (kind) {
    case PictureKind::Gif89:
    case PictureKind::Gif87:
      return "GIF";
    case PictureKind::Bitmap:
      return "BMP";
    case PictureKind::Png:
      return "PNG";
    case PictureKind::Jpeg:
      return "JPG";
    case PictureKind::None:
      break;
  }
  return nullptr;
}
