// Refitting a large picture against the bare resampling it must keep up with: one refit of a
// 4000 × 3000 JPEG loaded from the pack, into a 1000 × 700 parent, as a ratio to one smooth
// QImage::scaled of the same decoded picture to the same size. The load itself (reading and
// decoding the picture) is measured beside them, as a ratio to the same resampling. Each repetition measures
// both, so the ratios pair runs made under the same load; min, median and max are printed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

#include "RecordingReporter.h"
#include "controls/PictureFit.h"
#include "controls/skImage.h"
#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "pupilpack/PackWriter.h"

namespace {

const QSize kPictureSize(4000, 3000);
const QSize kParentSize(1000, 700);
const QByteArray kPictureName = "content\\img\\large.jpg";

// A picture with detail everywhere, so that neither the encoder nor the decoder has it easy.
QByteArray LargeJpeg() {
  QImage picture(kPictureSize, QImage::Format_RGB32);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, kPictureSize.width(), kPictureSize.height());
  gradient.setColorAt(0, Qt::darkBlue);
  gradient.setColorAt(1, Qt::yellow);
  painter.fillRect(picture.rect(), gradient);
  painter.setPen(Qt::white);
  for (int x = 0; x < kPictureSize.width(); x += 37) painter.drawLine(x, 0, kPictureSize.width() - x, 2999);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "JPG", 90);
  return bytes;
}

// The temporary pack with the picture, open for the whole run.
class Fixture {
 public:
  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }
  const QImage& Decoded() const { return decoded_; }

 private:
  Fixture() {
    const QString path = dir_.filePath(QStringLiteral("interface.dat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
    PackWriter writer(file);
    writer.Add(kPictureName, LargeJpeg(), kPackFlagScrambled);
    if (!writer.Finish()) qFatal("%s", qPrintable(writer.Error()));
    file.close();
    if (!OpenPack(path)) qFatal("the pack does not open");
    decoded_ = LoadPackBitmap(QString::fromLatin1(kPictureName));
  }
  QTemporaryDir dir_;
  QImage decoded_;
};

// The refit a resize of the parent makes: the parent's height changes by one pixel each time, so
// that every refit gives another size.
void BM_FitBitmapFromPack(benchmark::State& state) {
  QWidget parent;
  parent.resize(kParentSize);
  auto* image = new TSkImage(&parent);
  image->SetScale(true);
  image->LoadPicture(QString::fromLatin1(kPictureName));
  int step = 0;
  for (auto _ : state) {
    parent.resize(kParentSize.width(), kParentSize.height() + (++step & 1));
    const QSize before = image->Picture().size();
    image->Resized();
    if (image->Picture().size() == before) state.SkipWithError("the picture was not fitted again");
  }
}

// A picture loaded anew: read from the pack, decoded and fitted, as a key or img_load does.
void BM_LoadFromPack(benchmark::State& state) {
  QWidget parent;
  parent.resize(kParentSize);
  for (auto _ : state) {
    TSkImage image(&parent);
    image.SetScale(true);
    image.LoadPicture(QString::fromLatin1(kPictureName));
    if (image.Picture().isNull()) state.SkipWithError("the picture did not load");
  }
}

void BM_SmoothScaled(benchmark::State& state) {
  const QImage& decoded = Fixture::Get().Decoded();
  const QSize target = *FittedSize(decoded.size(), kParentSize, {});
  for (auto _ : state) {
    const QImage scaled = decoded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(scaled.constBits());
  }
}

constexpr int kRepetitions = 9;
BENCHMARK(BM_FitBitmapFromPack)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_LoadFromPack)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_SmoothScaled)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// Ratios of spreads: the fastest to the fastest, the median to the median, the slowest to the slowest.
void PrintRatio(const char* what, const RSpread& a, const RSpread& b, const char* goal, bool met) {
  if (a.median < 0 || b.median < 0) return (void)std::printf("  %-44s not run\n", what);
  std::printf("  %-44s %7.3f %7.3f %7.3f   %s %s\n", what, a.min / b.min, a.median / b.median, a.max / b.max,
              goal, met ? "met" : "MISSED");
}

void PrintRatios(const RecordingReporter& times) {
  const RSpread refit = times.Spread("BM_FitBitmapFromPack");
  const RSpread load = times.Spread("BM_LoadFromPack");
  const RSpread scaled = times.Spread("BM_SmoothScaled");
  std::printf("\nRatios to one QImage::scaled of the decoded picture       min  median     max\n");
  PrintRatio("refit after a resize of the parent", refit, scaled, "goal <= 1.2 (median)",
             refit.median / scaled.median <= 1.2);
  PrintRatio("load from the pack (read, decode, fit)", load, scaled, "(info)", true);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Fixture::Get();
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintRatios(reporter);
  benchmark::Shutdown();
  return 0;
}
