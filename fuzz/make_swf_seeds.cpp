// Writes the seed movies of the Flash fuzz test into the folder its argument names: a few frames
// plain, zlib and LZMA compressed, an old movie for the wrapper and a movie of one FSCommand.
#include <QDir>
#include <QFile>

#include "SwfClips.h"

namespace {

bool WriteSeed(const QString& folder, const QString& name, const QByteArray& bytes) {
  QFile file(QDir(folder).filePath(name));
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QByteArray frames = WriteSwfMovie(FrameCallClip(3));
  const bool written =
      WriteSeed(folder, "frames.swf", frames) &&
      WriteSeed(folder, "frames_zlib.swf", CompressedClip(frames, SwfCompression::Zlib)) &&
      WriteSeed(folder, "frames_lzma.swf", CompressedClip(frames, SwfCompression::Lzma)) &&
      WriteSeed(folder, "version6.swf", WriteSwfMovie(FrameCallClip(2, 6))) &&
      WriteSeed(folder, "fscommand.swf", WriteSwfMovie(FsCommandClip("html_load", "html*a.htm")));
  return written ? 0 : 1;
}
