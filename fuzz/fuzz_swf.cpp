// libFuzzer target: any bytes as a Flash movie: its header, the whole movie and the frame control. A
// movie that reads has the header's frame count and writes back to the same tags; a movie the frame
// control serves reads again, with the helper's two tags or as the one-frame wrapper.
#include <cstdint>
#include <cstdlib>

#include "pack/SwfFrameControl.h"
#include "pack/SwfMovie.h"

namespace {

void CheckRoundTrip(const RSwfMovie& movie) {
  const RSwfResult<RSwfMovie> again = ReadSwfMovie(WriteSwfMovie(movie));
  if (!again.Ok() || again.value.tags != movie.tags) std::abort();
}

void CheckServed(const RSwfMovie& original, const RFrameControl& control) {
  const RSwfResult<RSwfMovie> served = ReadSwfMovie(control.movie);
  if (!served.Ok() || control.totalFrames != original.header.frameCount) std::abort();
  const qsizetype expectedTags = control.loadsOriginal ? served.value.tags.size() : original.tags.size() + 2;
  if (served.value.tags.size() != expectedTags) std::abort();
  if (control.loadsOriginal && served.value.header.frameCount != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView file(data, qsizetype(size));
  const RSwfResult<RSwfHeader> header = ReadSwfHeader(file);
  const RSwfResult<RSwfMovie> movie = ReadSwfMovie(file);
  const RSwfResult<RFrameControl> control = AddFrameControl(file, QStringLiteral("pack://course/clip.swf"));
  if (!movie.Ok()) {
    if (control.Ok()) std::abort();
    return 0;
  }
  if (!header.Ok() || header.value.frameCount != movie.value.header.frameCount) std::abort();
  CheckRoundTrip(movie.value);
  if (control.Ok()) CheckServed(movie.value, control.value);
  return 0;
}
