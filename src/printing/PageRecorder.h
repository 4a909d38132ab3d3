#pragma once
// The page recorder: the view's page formatted by the engine for the printer's paper, orientation
// and margins into a PDF, whose pages are then drawn at any size, and the print run that puts
// recorded pages on the printer. The view's print scale and header hook belong to the view.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <functional>
#include <memory>

class QPdfDocument;
class QPrinter;
class THtmlEx;

// What a long job reports while it runs.
class IPrintProgress {
 public:
  virtual ~IPrintProgress() = default;
  // Called with 0 before the job starts and with each page number after the window has had its
  // pending events; false stops the job.
  virtual bool PageEvent(int pageNumber) = 0;
  // Asked while the engine formats; true stops the job.
  virtual bool StopRequested() const = 0;
};

enum class JobResult { Done, Stopped, Failed };

// Draws on a page before it is printed: the canvas, in units of 1/96 inch from the top left of the
// printable area, the page number (first page 1) and the printable width in those units.
using PrintHeader = std::function<void(QPainter& canvas, int pageNumber, int pageWidth)>;
inline constexpr int kCanvasUnitsPerInch = 96;

// The view's print scale: the printed size is 1 / scale of the page's own. 1 until it is set.
double PrintScale(const THtmlEx& view);
void SetPrintScale(THtmlEx& view, double scale);
PrintHeader OnPrintHeader(const THtmlEx& view);
void SetOnPrintHeader(THtmlEx& view, PrintHeader header);

class TPageRecorder {
 public:
  explicit TPageRecorder(QPrinter& printer);
  ~TPageRecorder();
  TPageRecorder(const TPageRecorder&) = delete;
  TPageRecorder& operator=(const TPageRecorder&) = delete;

  // Formats the view's page. The pages recorded before stay when the job is stopped; a page the
  // engine cannot format leaves no pages.
  JobResult Record(THtmlEx& view, IPrintProgress* progress);
  int PageCount() const;

  // The printer as the pages are laid out for it.
  int PixelsPerInchX() const;
  int PixelsPerInchY() const;
  QSize PaperPixels() const;    // the whole paper, in printer pixels
  QPoint OffsetPixels() const;  // where the printable area starts on the paper
  QPageLayout::Orientation Orientation() const { return orientation_; }
  // Asks the printer for that orientation and reads it back; when the printer refuses, the
  // recorder keeps the one asked for.
  void SetOrientation(QPageLayout::Orientation orientation);

  // Counts the recordings, so that pictures drawn from an earlier one can be told apart.
  int Generation() const { return generation_; }
  // The page (first 0) drawn to that size, with the header of its formatting when asked.
  QImage RenderPage(int index, QSize size, bool withHeader) const;
  // The header of the page (first 0) on a painter where the paper fills that rectangle.
  void DrawHeader(QPainter& painter, int index, const QRectF& paper) const;
  // What the engine was given: the paper, the orientation, the margins and the print scale.
  QPageLayout FormattingLayout(double printScale) const;
  // The pages (first 0) as they print on paper of that layout: the engine's own pages fitted to the
  // paper, text kept as text, with the header of their formatting drawn over them. Empty when the
  // recording cannot be read.
  QByteArray PrintedPdf(const QList<int>& pages, const QPageLayout& paper) const;

  QPrinter& Printer() const { return printer_; }

 private:
  struct RRecording;
  struct RGeometry {
    QSize paper;      // printer pixels
    QRect printable;  // printer pixels, on the paper
    int pixelsPerInchX = 0;
    int pixelsPerInchY = 0;
  };

  QPageLayout PrinterLayout() const;
  RGeometry PrinterGeometry() const;
  // The recording's geometry when there is one, else the printer's.
  RGeometry Geometry() const;
  // The headers of the pages, one page each, on paper of that layout; empty without a header.
  QByteArray HeaderPages(const QList<int>& pages, const QPageLayout& paper) const;

  QPrinter& printer_;
  QPageLayout::Orientation orientation_;
  std::unique_ptr<RRecording> recording_;
  int generation_ = 0;
};

// The last page a print run of the whole document asks for; the run ends with the last page there is.
inline constexpr int kLastPrintablePage = 9999;

// One print run on the printer: the pages of the run go to the printer as one document when the run
// finishes, also after a stop (the pages chosen so far). A PDF file printer's file is replaced whole
// only when the document is written, so no half-written output ever stands there.
class TPrintJob {
 public:
  explicit TPrintJob(const TPageRecorder& pages);
  ~TPrintJob();
  TPrintJob(const TPrintJob&) = delete;
  TPrintJob& operator=(const TPrintJob&) = delete;

  // Pages fromPage to toPage (first 1), limited to the pages that exist, with page events.
  JobResult PrintRange(int fromPage, int toPage, IPrintProgress* progress);
  // Ends the run; false when the output could not be written (which is said).
  bool Finish();
  int PagesPrinted() const { return int(chosen_.size()); }

 private:
  const TPageRecorder& pages_;
  QPrinter& printer_;
  QList<int> chosen_;  // first 0
  bool finished_ = false;
};
