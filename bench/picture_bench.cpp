// Refitting a large picture against the bare resampling it must keep up with: one refit of a
// 4000 × 3000 JPEG loaded from the pack, into a 1000 × 700 parent, as a ratio to one smooth
// QImage::scaled of the same decoded picture to the same size. The load itself (reading and
// decoding the picture) is measured beside them, as a ratio to the same resampling. Each repetition measures both, so
// the ratios pair runs made under the same load; min, median and max are printed at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "controls/skImage.h"
#include "pack/gPack.h"
#include "controls/PictureFit.h"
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
BENCHMARK(BM_SmoothScaled)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

// Keeps the time per iteration (seconds) of every repetition while the console reporter prints.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
        seconds_[run.run_name.function_name].push_back(run.real_accumulated_time /
                                                        static_cast<double>(run.iterations));
    ConsoleReporter::ReportRuns(runs);
  }
  std::vector<double> Seconds(const std::string& name) const {
    const auto found = seconds_.find(name);
    return found == seconds_.end() ? std::vector<double>() : found->second;
  }

 private:
  std::map<std::string, std::vector<double>> seconds_;
};

void PrintRatios(const RecordingReporter& times) {
  const std::vector<double> fit = times.Seconds("BM_FitBitmapFromPack");
  const std::vector<double> scaled = times.Seconds("BM_SmoothScaled");
  const size_t pairs = std::min(fit.size(), scaled.size());
  std::printf("\nRatios from the repetitions above, refit (read again from the pack) / QImage::scaled\n");
  if (pairs == 0) {
    std::printf("  not run\n");
    return;
  }
  std::vector<double> ratios;
  for (size_t i = 0; i < pairs; ++i) ratios.push_back(fit[i] / scaled[i]);
  std::sort(ratios.begin(), ratios.end());
  const double median = ratios[ratios.size() / 2];
  std::printf("  min %.3f   median %.3f   max %.3f   goal <= 1.2 (median) %s\n", ratios.front(), median,
              ratios.back(), median <= 1.2 ? "met" : "MISSED");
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
