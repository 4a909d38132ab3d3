// libFuzzer target: any bytes as the value of a structure key, read in every value syntax of the
// keys: boolean, colour, integer, font, anchor and a size with percent. A value that reads
// reads again the same from the text the program would write for it.
#include <QGuiApplication>
#include <cstdlib>

#include "FuzzCourse.h"
#include "platform/CodePage.h"
#include "structure/AnchorLayout.h"
#include "util/uUtils.h"

namespace {

const QSize kClient(800, 600);
const QRect kCurrent(10, 20, 300, 200);

template <class Parse>
void IfItReads(Parse parse) {
  try {
    parse();
  } catch (const ConversionError&) {
  }
}

void CheckBool(const QString& value) {
  for (const bool fallback : {false, true}) {
    const bool read = ParseBool(value, fallback);
    if (ParseBool(BoolText(read), !fallback) != read) std::abort();
  }
}

void CheckColour(const QString& value) {
  IfItReads([&] {
    const QColor colour = ParseColor(value);
    if (!colour.isValid() || ParseColor(colour.name()) != colour) std::abort();
  });
}

void CheckInteger(const QString& value) {
  IfItReads([&] {
    const int number = ParseInteger(value);
    if (ParseInteger(QString::number(number)) != number) std::abort();
  });
}

void CheckFont(const QString& value) {
  IfItReads([&] {
    QFont font;
    QColor colour = Qt::black;
    ApplyFontSpec(font, colour, value);
    if (!colour.isValid() || (font.pointSize() <= 0 && font.pixelSize() <= 0)) std::abort();
  });
}

void CheckAnchor(const QString& value) {
  IfItReads([&] {
    const RAnchorResult result = ComputeAnchor(value, kClient, kCurrent);
    if (result.anchors & ~(kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom)) std::abort();
    if (result.centreHorz && (result.anchors & (kAnchorLeft | kAnchorRight))) std::abort();
    if (result.centreVert && (result.anchors & (kAnchorTop | kAnchorBottom))) std::abort();
  });
}

void CheckSize(const QString& value) {
  IfItReads([&] {
    const RSizeText size = ParseSizeText(value, kClient.width());
    if (size.percent >= 0 && size.percent <= 100 && (size.pixels < 0 || size.pixels > kClient.width()) &&
        value.contains(u'%'))
      std::abort();
  });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  // Fonts need it; it stays until the process ends.
  static int argc = 1;
  static auto* application = new QGuiApplication(argc, *argv);
  return application ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString value = platform::DecodeContentText(InputBytes(data, size));
  CheckBool(value);
  CheckColour(value);
  CheckInteger(value);
  CheckFont(value);
  CheckAnchor(value);
  CheckSize(value);
  return 0;
}
