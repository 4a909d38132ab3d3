/*
 * Works on plain bytes and sizes, so the caller does the reading of files and the measuring of
 * windows. CaptionFileOf gives the name, CaptionFromBytes takes the content, and FitsWorkArea
 * judges the size from NeededWindowSize.
 */
#include "windows/PictureWindowRules.h"

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/LogicalNames.h"

namespace {

// Only the first line is used, so no more than this is looked at, however large the file.
constexpr qsizetype kCaptionBytesRead = 4096;

QByteArrayView FirstLineBytes(QByteArrayView bytes) {
  const auto end = std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
  return bytes.first(end - bytes.begin());
}

bool HoldsControlCharacters(QByteArrayView text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control characters
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n';
  });
}

}  // namespace

QString CaptionFileOf(const QString& picturePath) {
  const QString extension = platform::LowerExtensionOf(picturePath);
  return picturePath.chopped(extension.size()) + QStringLiteral(".cap");
}

std::optional<QString> CaptionFromBytes(QByteArrayView bytes) {
  bytes = bytes.first(std::min(bytes.size(), kCaptionBytesRead));
  // Tests all the bytes kept, not just the first line, so binary data after a readable line is
  // refused too.
  if (HoldsControlCharacters(bytes)) return std::nullopt;
  const QByteArrayView line = FirstLineBytes(bytes);
  const QString caption = platform::DecodeContentText(line).trimmed().left(kMaxPictureCaptionLength);
  if (caption.isEmpty()) return std::nullopt;
  return caption;
}

QSize NeededWindowSize(const QSize& documentExtent, const QSize& windowSize, const QSize& viewClientSize) {
  // A document of 800x600 in a 420x340 window with a 400x300 view needs 821x641.
  return documentExtent + (windowSize - viewClientSize) + QSize(1, 1);
}

bool FitsWorkArea(const QSize& needed, const QSize& workArea) {
  return workArea.width() >= needed.width() && workArea.height() >= needed.height();
}
