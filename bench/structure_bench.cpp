// The structure engine on large content, offscreen, with the real controls:
// - building a window from 1,000 and 2,000 objects (panels holding buttons, speed buttons, labels
//   and check boxes, half of them declared before their panel): the window, its interpreter and
//   the load, not the tear-down; the goal for 2,000 / 1,000 is at most 3;
// - building 1,000 and 5,000 panels each inside the one before (the levels beyond the nesting limit
//   are reported, not built); the goal for 5,000 / 1,000 is at most 8 (linear is 5);
// - parsing 1 MB of action string, against a plain split of the same text at "//" and "*".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <set>

#include "RecordingReporter.h"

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

// Panels each inside the one before, the innermost holding a label.
QByteArray NestedStructureOf(int panels) {
  QByteArray text = "[main]\ntype=form\nwidth=1000\nheight=700\n";
  for (int p = 0; p < panels; ++p) {
    text += "[panel_" + QByteArray::number(p) + "]\ntype=panel\nwidth=900\nheight=600\n";
    if (p > 0) text += "master=panel_" + QByteArray::number(p - 1) + "\n";
  }
  return text + "[innermost]\ntype=label\ncaption=Дно\nmaster=panel_" + QByteArray::number(panels - 1) + "\n";
}

class StructureFiles {
 public:
  StructureFiles() {
    SetProgramFolder(dir_.path());
    for (int objects : {1000, 2000}) Write(NameOf(objects), StructureOf(objects));
    for (int panels : {1000, 5000}) Write(NestedNameOf(panels), NestedStructureOf(panels));
  }
  static QString NameOf(int objects) { return QStringLiteral("struct_%1.txt").arg(objects); }
  static QString NestedNameOf(int panels) { return QStringLiteral("struct_nested_%1.txt").arg(panels); }

 private:
  void Write(const QString& name, const QByteArray& text) {
    QFile file(dir_.filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(text);
  }
  QTemporaryDir dir_;
};

void BuildWindows(benchmark::State& state, const QString& fileName) {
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

void BM_BuildWindow(benchmark::State& state) {
  BuildWindows(state, StructureFiles::NameOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildWindow)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BuildNestedPanels(benchmark::State& state) {
  BuildWindows(state, StructureFiles::NestedNameOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BuildNestedPanels)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 1 MB of commands with parameters, as a long menu or hot-key section would write them.
const QString& MegabyteOfActions() {
  static const QString text = [] {
    QString actions;
    for (int i = 0; actions.size() < 1'000'000; ++i)
      actions += QStringLiteral("label*label_%1*Страница %1//nil//").arg(i % 1000);
    return actions;
  }();
  return text;
}

void BM_ParseActions(benchmark::State& state) {
  for (auto _ : state) {
    const TSkCommand commands(MegabyteOfActions());
    benchmark::DoNotOptimize(commands.Count());
  }
}
BENCHMARK(BM_ParseActions)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The baseline: the same text cut at every "//" and every "*", nothing kept.
void BM_SplitActions(benchmark::State& state) {
  for (auto _ : state) {
    qsizetype parts = 0;
    for (QStringView segment : QStringView(MegabyteOfActions()).split(u"//"))
      parts += segment.split(u'*').size();
    benchmark::DoNotOptimize(parts);
  }
}
BENCHMARK(BM_SplitActions)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Each build of a file says the same: every message once.
  std::set<QString> shown;
  platform::SetMessageSink([&shown](const platform::MessageRequest& request) {
    if (shown.insert(request.text).second) platform::WriteMessageToStderr(request);
  });
  RegisterEngineCommands();
  RegisterStandardControls();
  const StructureFiles files;
  benchmark::Initialize(&argc, argv);
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nratios (min, median, max):\n");
  PrintRatio("2000 objects / 1000 (goal <= 3)", reporter.Spread("BM_BuildWindow/2000/min_time:2.000"),
             reporter.Spread("BM_BuildWindow/1000/min_time:2.000"));
  PrintRatio("5000 nested / 1000 nested (goal <= 8)", reporter.Spread("BM_BuildNestedPanels/5000/min_time:2.000"),
             reporter.Spread("BM_BuildNestedPanels/1000/min_time:2.000"));
  PrintRatio("1 MB parse / 1 MB split", reporter.Spread("BM_ParseActions/min_time:1.000"), reporter.Spread("BM_SplitActions/min_time:1.000"));
  const TSkCommand commands(MegabyteOfActions());
  std::printf("  %-40s %10.3f\n", "characters kept / characters parsed",
              static_cast<double>(commands.StoredCharacters()) / MegabyteOfActions().size());
  benchmark::Shutdown();
  return 0;
}
