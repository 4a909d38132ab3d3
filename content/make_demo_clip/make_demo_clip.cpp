// Writes the demo's Flash clip: a sun crossing the sky over a field, 12 frames at 12 frames a second,
// looping, and two buttons below it. The green one loads the chapter on seasons and weather into the
// main window's view and closes the clip's window; the blue one opens the picture gallery.
//
//     make_demo_clip OUTPUT.swf
#include <QCoreApplication>
#include <QTextStream>

#include "pack/SwfWriter.h"
#include "platform/Messages.h"
#include "util/uUtils.h"

namespace {

constexpr int kStageWidth = 400;
constexpr int kStageHeight = 300;
constexpr int kFrames = 12;

// Characters and their depths (a deeper one is drawn over a shallower one).
enum : quint16 {
  kGround = 1,
  kSun,
  kChapterUp,
  kChapterOver,
  kChapterDown,
  kChapterButton,
  kGalleryUp,
  kGalleryOver,
  kGalleryDown,
  kGalleryButton,
};
enum : quint16 { kGroundDepth = 1, kSunDepth, kChapterDepth, kGalleryDepth };

constexpr int kSunRadius = 24;
constexpr int kSunLeft = 40, kSunRight = 360, kSunHighest = 50, kSunLowest = 130;
constexpr QSize kButtonSize(150, 44);
constexpr QPoint kChapterAt(40, 236), kGalleryAt(210, 236);

QPoint Twips(int x, int y) { return QPoint(x, y) * kSwfTwipsPerPixel; }
QSize Twips(QSize size) { return size * kSwfTwipsPerPixel; }

// The sun rises on the left, is highest in the middle frame and sets on the right.
QPoint SunAt(int frame) {
  const double along = double(frame) / (kFrames - 1);
  const double height = 1 - 4 * (along - 0.5) * (along - 0.5);
  return Twips(kSunLeft + qRound(along * (kSunRight - kSunLeft)),
               kSunLowest - qRound(height * (kSunLowest - kSunHighest)));
}

struct RButtonLook {
  quint16 up, over, down, button, depth;
  QPoint at;
  QRgb upColor, overColor, downColor;
};

// The three faces of a button, the button (the up face is also where it is hit) and its place.
QList<RSwfTag> ButtonTags(const RButtonLook& look, const SwfActions& onRelease) {
  const auto face = [&](quint16 id, QRgb color) {
    return DefineShapeTag(id, SwfShape::Rectangle({}, Twips(kButtonSize), color));
  };
  return {face(look.up, look.upColor), face(look.over, look.overColor), face(look.down, look.downColor),
          DefineButtonTag(look.button,
                          {{kSwfButtonUp | kSwfButtonHit, look.up, 1, {}},
                           {kSwfButtonOver, look.over, 1, {}},
                           {kSwfButtonDown, look.down, 1, {}}},
                          onRelease),
          PlaceObjectTag(look.depth, look.button, Twips(look.at.x(), look.at.y()))};
}

RSwfMovie DemoClip() {
  RSwfMovie movie;
  movie.header.version = 8;
  movie.header.frameSize = {0, kStageWidth * kSwfTwipsPerPixel, 0, kStageHeight * kSwfTwipsPerPixel};
  movie.header.frameRate = 12 << 8;
  movie.header.frameCount = kFrames;
  movie.tags << SetBackgroundColorTag(qRgb(0xcf, 0xe8, 0xfa));
  movie.tags << DefineShapeTag(kGround,
                               SwfShape::Rectangle({}, Twips({kStageWidth, 120}), qRgb(0x8c, 0xc0, 0x5a)))
             << PlaceObjectTag(kGroundDepth, kGround, Twips(0, 180));
  movie.tags << DefineShapeTag(kSun,
                               SwfShape::Circle({}, kSunRadius * kSwfTwipsPerPixel, qRgb(0xff, 0xc8, 0x1e)))
             << PlaceObjectTag(kSunDepth, kSun, SunAt(0));
  // The chapter is loaded into the main window, so the clip's window closes to show it.
  movie.tags << ButtonTags({kChapterUp, kChapterOver, kChapterDown, kChapterButton, kChapterDepth, kChapterAt,
                            qRgb(0x2e, 0x7d, 0x32), qRgb(0x4c, 0xaf, 0x50), qRgb(0x1b, 0x5e, 0x20)},
                           SwfActions().FsCommand(QStringLiteral("html_load"),
                                                  QStringLiteral("html*content\\ch8.htm//form_close*1")));
  movie.tags << ButtonTags({kGalleryUp, kGalleryOver, kGalleryDown, kGalleryButton, kGalleryDepth, kGalleryAt,
                            qRgb(0x15, 0x65, 0xc0), qRgb(0x42, 0xa5, 0xf5), qRgb(0x0d, 0x47, 0xa1)},
                           SwfActions().FsCommand(QStringLiteral("form_show"),
                                                  QStringLiteral("struct_gallery.txt")));
  movie.tags << ShowFrameTag();
  for (int frame = 1; frame < kFrames; ++frame)
    movie.tags << MoveObjectTag(kSunDepth, SunAt(frame)) << ShowFrameTag();
  return movie;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  platform::SetMessageSink(platform::WriteMessageToStderr);
  const QStringList arguments = app.arguments();
  if (arguments.size() != 2) {
    QTextStream(stderr) << "usage: make_demo_clip OUTPUT.swf\n";
    return 2;
  }
  return WriteFileAtomically(arguments[1], WriteSwfMovie(DemoClip())) ? 0 : 1;
}
