// Printing: formatting a chapter of 50 printed pages for the preview (through the status window,
// as the preview does it) against the engine's own PDF of the same page in a bare view, painting
// one preview page at 100 % zoom, first from the recording and then again, and printing ten
// recorded pages into the PDF file printer. Prints how much longer the formatting takes than the
// bare PDF (goal: at most 1.3), the paint time (goal: under one frame, 16 ms) and the time and
// file size of the ten printed pages.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <map>
#include <memory>

#include "PrintCourse.h"
#include "html/uHTMLEx.h"
#include "pack/gPack.h"
#include "printing/PageRecorder.h"
#include "printing/PreviewForm.h"
#include "printing/PrintStatusForm.h"
#include "printing/SystemPrinter.h"
#include "util/uUtils.h"

namespace {

constexpr int kChapterPages = 50;

QByteArray ChapterHtml() {
  QByteArray html = "<html><head><meta charset=\"utf-8\"></head><body>";
  for (int page = 1; page <= kChapterPages; ++page) {
    html += page == 1 ? "<div>" : "<div style=\"break-before: page\">";
    html += "<h1>Часть " + QByteArray::number(page) + "</h1>";
    for (int line = 0; line < 12; ++line)
      html +=
          "<p>Лес — это сообщество деревьев, кустарников, трав, мхов, грибов и животных, "
          "связанных друг с другом и с почвой, водой и светом.</p>";
    html += "</div>";
  }
  return html + "</body></html>";
}

// The chapter in a view of the program, loaded through the pack scheme.
class ChapterWindow {
 public:
  ChapterWindow() : view_(new THtmlEx(&window_)) {
    view_->setGeometry(0, 0, 800, 600);
    window_.resize(800, 600);
    window_.show();
    view_->LoadFile(QStringLiteral("chapter.htm"));
    view_->WaitUntilLoaded(30000);
  }
  THtmlEx& View() { return *view_; }

 private:
  QWidget window_;
  THtmlEx* view_;
};

ChapterWindow* chapter = nullptr;
THtmlEx& ChapterView() { return chapter->View(); }

void BM_BarePrintToPdf(benchmark::State& state) {
  BarePdfView view(QString::fromUtf8(ChapterHtml()));
  const QPageLayout layout = TPageRecorder(SystemPrinter()).FormattingLayout(1);
  int pages = 0;
  for (auto _ : state) pages = view.PrintToPdf(layout);
  state.counters["pages"] = pages;
}
BENCHMARK(BM_BarePrintToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_FormatForPreview(benchmark::State& state) {
  THtmlEx& view = ChapterView();
  TPageRecorder pages(SystemPrinter());
  for (auto _ : state) {
    TPrnStatusForm status;
    status.RunPreview(view, pages);
  }
  state.counters["pages"] = pages.PageCount();
}
BENCHMARK(BM_FormatForPreview)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The preview at 100 %: each paint of a page not shown before draws it from the recording; a
// repaint of the page shown draws the picture kept from before.
void PaintPages(benchmark::State& state, bool newPage) {
  TfrmPreviewForm preview(nullptr, &ChapterView());
  preview.show();
  preview.ZoomSelector()->setCurrentIndex(6);  // 100 %
  QApplication::processEvents();
  int page = 0;
  for (auto _ : state) {
    if (newPage) {
      state.PauseTiming();
      preview.ShowPage(++page % preview.Pages()->PageCount());
      state.ResumeTiming();
    } else {
      preview.Page1Box()->update();
    }
    preview.Page1Box()->repaint();
  }
  state.counters["width"] = preview.Page1Panel()->width();
}
void BM_PaintNewPageAt100(benchmark::State& state) { PaintPages(state, true); }
void BM_RepaintPageAt100(benchmark::State& state) { PaintPages(state, false); }
BENCHMARK(BM_PaintNewPageAt100)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RepaintPageAt100)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Ten pages of the chapter into the PDF file printer, as the preview's print of a range does it.
void BM_PrintTenPages(benchmark::State& state) {
  TPageRecorder pages(SystemPrinter());
  pages.Record(ChapterView(), nullptr);
  for (auto _ : state) {
    TPrintJob job(pages);
    job.PrintRange(1, 10, nullptr);
    job.Finish();
  }
  state.counters["kB"] = QFileInfo(PdfOutputFile(SystemPrinter())).size() / 1024.0;
}
BENCHMARK(BM_PrintTenPages)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Keeps the time per iteration of each benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration && run.iterations > 0)
        seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1000;  // reported in ms
    for (const Run& run : runs)
      if (run.counters.count("kB")) printedKilobytes = run.counters.at("kB");
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
  double printedKilobytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
  BeforePrintingApplication();
  QApplication app(argc, argv);
  AfterPrintingApplication();
  PrintCourse course;
  course.Write(QStringLiteral("chapter.htm"), ChapterHtml());
  ChapterWindow window;
  chapter = &window;
  benchmark::Initialize(&argc, argv);
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double bare = reporter.seconds["BM_BarePrintToPdf"];
  const double format = reporter.seconds["BM_FormatForPreview"];
  if (bare > 0 && format > 0)
    std::printf("formatting for the preview / bare printToPdf: %.2f (goal: at most 1.3)\n", format / bare);
  for (const char* paint : {"BM_PaintNewPageAt100", "BM_RepaintPageAt100"})
    if (reporter.seconds[paint] > 0)
      std::printf("%s: %.1f ms (goal: under 16 ms)\n", paint, reporter.seconds[paint] * 1000);
  if (reporter.seconds["BM_PrintTenPages"] > 0)
    std::printf("BM_PrintTenPages: %.0f ms, %.0f kB\n", reporter.seconds["BM_PrintTenPages"] * 1000,
                reporter.printedKilobytes);
  benchmark::Shutdown();
  return 0;
}
