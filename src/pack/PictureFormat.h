#pragma once
// Picture formats told by a file's first bytes, whatever its name says.
#include <QByteArrayView>

// The kind of a picture by its first bytes; fewer than 10 of them are no picture.
enum class PictureKind { None, Gif89, Gif87, Bitmap, Png, Jpeg };
inline constexpr int kPictureSniffBytes = 10;
PictureKind PictureKindOf(QByteArrayView firstBytes);
// The Qt image format that decodes the kind ("GIF", "BMP", ...); null for None.
const char* PictureDecoderOf(PictureKind kind);
