#pragma once
// The picture window's rules that need no window: the caption file of a picture, the caption its
// bytes give, and whether the window grows to the picture or fills the screen.
#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <optional>

// A caption longer than this is cut: it has to fit a caption bar.
inline constexpr int kMaxPictureCaptionLength = 200;

// The picture's path with its extension replaced by ".cap" (added when it has none).
QString CaptionFileOf(const QString& picturePath);
// The first line of a caption file, trimmed and cut to kMaxPictureCaptionLength; none for a file that
// is empty, starts with a blank line or is not text (control characters other than tabs and line
// ends in its first kilobytes).
std::optional<QString> CaptionFromBytes(QByteArrayView bytes);

// The window's size that shows the whole document: the document's extent plus what the window
// has around the view, and one pixel more.
QSize NeededWindowSize(const QSize& documentExtent, const QSize& windowSize, const QSize& viewClientSize);
bool FitsWorkArea(const QSize& needed, const QSize& workArea);
