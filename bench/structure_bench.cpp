// Building a window from a structure file of 1,000 and 2,000 objects (panels holding buttons,
// speed buttons, labels and check boxes, half of them declared before their panel), offscreen,
// with the real controls: the window, its interpreter and the load, not the tear-down. Prints how
// much longer 2,000 objects take than 1,000; the goal is at most 3.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "controls/StandardKinds.h"
#include "platform/Messages.h"
#include "structure/EngineCommands.h"
#include "structure/skForm.h"
#include "structure/skUseStract.h"
#include "util/uUtils.h"

namespace {

constexpr int kChildrenPerPanel = 9;

QByteArray StructureOf(int objects) {
  const char* kinds[] = {"button", "sp_button", "label", "check_box"};
  QByteArray text = "[main]\ntype=form\nwidth=1000\nheight=700\n";
  const int panels = objects / (kChildrenPerPanel + 1);
  for (int p = 0; p < panels; ++p) {
    const QByteArray panel = "panel_" + QByteArray::number(p);
    const QByteArray panelSection = "[" + panel +
                                    "]\ntype=panel\nvisible_ex=0\nleft=" + QByteArray::number(p % 20 * 40) +
                                    "\ntop=" + QByteArray::number(p / 20 * 30) + "\nwidth=5%\nheight=40\n";
    QByteArray children;
    for (int c = 0; c < kChildrenPerPanel; ++c) {
      children += "[item_" + QByteArray::number(p) + "_" + QByteArray::number(c) + "]\ntype=" + kinds[c % 4] +
                  "\nmaster=" + panel + "\nleft=" + QByteArray::number(c * 4) +
                  "\ntop=2\nwidth=30\nheight=20\n" + "caption=Объект " + QByteArray::number(c) +
                  "\naction=nil\nanchor=* 2 * *\n";
    }
    // Children before their container make the sweep come round for them.
    text += p % 2 ? children + panelSection : panelSection + children;
  }
  return text;
}

class StructureFiles {
 public:
  StructureFiles() {
    SetProgramFolder(dir_.path());
    for (int objects : {1000, 2000}) {
      QFile file(dir_.filePath(NameOf(objects)));
      if (file.open(QIODevice::WriteOnly)) file.write(StructureOf(objects));
    }
  }
  static QString NameOf(int objects) { return QStringLiteral("struct_%1.txt").arg(objects); }

 private:
  QTemporaryDir dir_;
};

void BM_BuildWindow(benchmark::State& state) {
  const QString fileName = StructureFiles::NameOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto window = std::make_unique<TSkForm>();
    auto structure = std::make_unique<TSkStract>(window.get(), fileName);
    structure->LoadStructure();
    benchmark::DoNotOptimize(structure->Objects().size());
    // Tearing the window down is not building it.
    state.PauseTiming();
    structure.reset();
    window.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildWindow)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the time per build of each size (by its argument) for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        secondsPerBuild[run.run_name.args] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> secondsPerBuild;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  platform::SetMessageSink(
      [](const platform::MessageRequest& request) { platform::WriteMessageToStderr(request); });
  RegisterEngineCommands();
  RegisterStandardControls();
  const StructureFiles files;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double small = reporter.secondsPerBuild["1000"];
  const double large = reporter.secondsPerBuild["2000"];
  if (small > 0 && large > 0)
    std::printf("2000 objects / 1000 objects: %.2f (goal: at most 3)\n", large / small);
  benchmark::Shutdown();
  return 0;
}
