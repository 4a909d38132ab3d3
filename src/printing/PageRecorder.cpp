/*
 * Has the web engine print a view into a PDF in memory, keeps that PDF with the printer's geometry
 * and the view's header hook, and later draws its pages as images or composes them into the
 * printed document. The engine answers asynchronously, so Record waits in local event loops, and
 * other events run meanwhile. Rendering takes the paper size and the header from the recording,
 * not from the printer or the view as they are by then. TPrintJob only collects page indexes and
 * sends them in Finish; it refers to its recorder, which must outlive it.
 */
#include "printing/PageRecorder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QSet>
#include <QTimer>
#include <QWebEnginePage>
#include <algorithm>
#include <optional>

#include "html/uHTMLEx.h"
#include "printing/PrintedPdf.h"
#include "printing/SystemPrinter.h"

namespace {

constexpr double kMarginMillimetres = 20;
constexpr int kPollMilliseconds = 15;

// The print settings a view keeps for as long as it lives.
class TViewPrintSettings : public QObject {
 public:
  static constexpr char kName[] = "pupilbench-print-settings";
  explicit TViewPrintSettings(QObject* view) : QObject(view) { setObjectName(QLatin1String(kName)); }
  double printScale = 1;
  PrintHeader header;
};

const TViewPrintSettings* FindSettings(const THtmlEx& view) {
  // The class has no Q_OBJECT, so qobject_cast cannot tell it apart: the child is found by its
  // object name and its type checked with dynamic_cast.
  return dynamic_cast<const TViewPrintSettings*>(
      view.findChild<QObject*>(QLatin1String(TViewPrintSettings::kName), Qt::FindDirectChildrenOnly));
}

TViewPrintSettings& SettingsOf(THtmlEx& view) {
  if (const TViewPrintSettings* found = FindSettings(view)) return const_cast<TViewPrintSettings&>(*found);
  // Not a leak: the new object is a child of the view, which deletes it.
  return *new TViewPrintSettings(&view);
}

// Waits in a local event loop while busy holds; false when the job was stopped meanwhile.
bool WaitWhile(const std::function<bool()>& busy, const IPrintProgress* progress,
               QPointer<QEventLoop>* waiting) {
  // The timer ends the loop every 15 ms so that busy and the stop request are asked again. A
  // caller that passes waiting lets an answer end the loop at once instead of at the next tick.
  QEventLoop loop;
  if (waiting) *waiting = &loop;
  QTimer poll;
  poll.setInterval(kPollMilliseconds);
  QObject::connect(&poll, &QTimer::timeout, &loop, &QEventLoop::quit);
  poll.start();
  while (busy()) {
    if (progress && progress->StopRequested()) return false;
    loop.exec();
  }
  return !(progress && progress->StopRequested());
}

// The engine drops a second request on a page that is still formatting, without ever answering
// it: requests on one page wait for each other.
QSet<const QWebEnginePage*>& BusyPages() {
  // The pointers serve as keys only and are not dereferenced. Answer takes a page out also when
  // the page is destroyed, so a new page at the same address is not held to be busy.
  static QSet<const QWebEnginePage*> pages;
  return pages;
}

// Shared by RequestPdf and the callbacks of the engine and the page, so it lives until the last of
// them is gone.
struct RPdfRequest {
  bool answered = false;
  QByteArray pdf;
  QPointer<QEventLoop> waiting;
  QMetaObject::Connection pageGone;
};

void Answer(const std::shared_ptr<RPdfRequest>& request, const QWebEnginePage* page, const QByteArray& pdf) {
  // The engine's callback and the page's destruction can both arrive; the first one counts.
  if (request->answered) return;
  request->answered = true;
  request->pdf = pdf;
  BusyPages().remove(page);
  QObject::disconnect(request->pageGone);
  if (request->waiting) request->waiting->quit();
}

// The page as a PDF; empty when the engine could not make one, nothing when the job was stopped.
// A request once made is always waited for: the engine must not lose the page while it prints.
std::optional<QByteArray> RequestPdf(QWebEnginePage& page, const QPageLayout& layout,
                                     const IPrintProgress* progress) {
  // The wait runs events that may delete the page, so it is looked at again before use. A page
  // lost this way gives an empty PDF, which Record reports as Failed, not as Stopped.
  const QPointer<QWebEnginePage> alive(&page);
  const QWebEnginePage* key = &page;
  if (!WaitWhile([&] { return alive && BusyPages().contains(key); }, progress, nullptr)) return std::nullopt;
  if (!alive) return QByteArray();
  auto request = std::make_shared<RPdfRequest>();
  BusyPages().insert(key);
  request->pageGone =
      QObject::connect(&page, &QObject::destroyed, [request, key] { Answer(request, key, {}); });
  page.printToPdf([request, key](const QByteArray& pdf) { Answer(request, key, pdf); }, layout);
  const auto unanswered = [&] { return !request->answered; };
  if (WaitWhile(unanswered, progress, &request->waiting)) return request->pdf;
  // No progress is passed here, so the stop already requested cannot end this second wait. Its PDF
  // is thrown away.
  WaitWhile(unanswered, nullptr, &request->waiting);
  return std::nullopt;
}

// Centres the page in the room at the largest size that keeps its shape: a page of 100 by 200 in a
// room of 300 by 300 becomes 150 by 300 and starts at x = 75.
QRectF AspectFit(const QSizeF& page, const QRectF& room) {
  if (page.isEmpty()) return room;
  const QSizeF fitted = page.scaled(room.size(), Qt::KeepAspectRatio);
  return QRectF(room.topLeft() +
                    QPointF((room.width() - fitted.width()) / 2, (room.height() - fitted.height()) / 2),
                fitted);
}

}  // namespace

double PrintScale(const THtmlEx& view) {
  const TViewPrintSettings* settings = FindSettings(view);
  return settings ? settings->printScale : 1;
}

void SetPrintScale(THtmlEx& view, double scale) { SettingsOf(view).printScale = scale; }

PrintHeader OnPrintHeader(const THtmlEx& view) {
  const TViewPrintSettings* settings = FindSettings(view);
  return settings ? settings->header : PrintHeader();
}

void SetOnPrintHeader(THtmlEx& view, PrintHeader header) { SettingsOf(view).header = std::move(header); }

// ---- recorder

struct TPageRecorder::RRecording {
  RGeometry geometry;
  PrintHeader header;
  // The order of these three matters: the document reads from the buffer and the buffer from pdf.
  // Members are destroyed in reverse, so each reader goes before what it reads.
  QByteArray pdf;
  QBuffer buffer;
  QPdfDocument document;

  bool Load(const QByteArray& bytes) {
    pdf = bytes;
    buffer.setBuffer(&pdf);
    if (pdf.isEmpty() || !buffer.open(QIODevice::ReadOnly)) return false;
    document.load(&buffer);
    return document.status() == QPdfDocument::Status::Ready;
  }
};

TPageRecorder::TPageRecorder(QPrinter& printer)
    : printer_(printer), orientation_(printer.pageLayout().orientation()) {}

TPageRecorder::~TPageRecorder() = default;

// Builds the new recording aside and puts it in place only at the end. Each return with Stopped
// therefore leaves the earlier pages and the generation as they were, while Failed drops the pages
// and raises the generation, so that pictures kept from them count as old.
JobResult TPageRecorder::Record(THtmlEx& view, IPrintProgress* progress) {
  if (progress && !progress->PageEvent(0)) return JobResult::Stopped;
  if (view.IsLoading()) view.WaitUntilLoaded();
  const std::optional<QByteArray> pdf =
      RequestPdf(*view.Page(), FormattingLayout(PrintScale(view)), progress);
  if (!pdf) return JobResult::Stopped;
  auto recording = std::make_unique<RRecording>();
  // Taken now, so that a later change of orientation does not give these pages another paper.
  recording->geometry = PrinterGeometry();
  recording->header = OnPrintHeader(view);
  if (!recording->Load(*pdf)) {
    recording_.reset();
    ++generation_;
    return JobResult::Failed;
  }
  // The PDF is complete by now. The loop only reports its pages and lets a Cancel come through
  // between them.
  for (int page = 1; page <= recording->document.pageCount(); ++page) {
    QCoreApplication::processEvents();
    if (progress && !progress->PageEvent(page)) return JobResult::Stopped;
  }
  recording_ = std::move(recording);
  ++generation_;
  return JobResult::Done;
}

int TPageRecorder::PageCount() const { return recording_ ? recording_->document.pageCount() : 0; }

QPageLayout TPageRecorder::PrinterLayout() const {
  QPageLayout layout = printer_.pageLayout();
  // The printer may have refused the orientation, so the recorder's own one replaces the
  // printer's.
  layout.setOrientation(orientation_);
  return layout;
}

TPageRecorder::RGeometry TPageRecorder::PrinterGeometry() const {
  const int resolution = printer_.resolution();
  QPageLayout layout = PrinterLayout();
  const QRect paper = layout.fullRectPixels(resolution);
  // With the margins at the printer's minimum, what is left of the paper is the printable area,
  // not the text area of the page.
  layout.setMargins(layout.minimumMargins());
  return {paper.size(), paper.marginsRemoved(layout.marginsPixels(resolution)), resolution, resolution};
}

TPageRecorder::RGeometry TPageRecorder::Geometry() const {
  return recording_ ? recording_->geometry : PrinterGeometry();
}

int TPageRecorder::PixelsPerInchX() const { return Geometry().pixelsPerInchX; }
int TPageRecorder::PixelsPerInchY() const { return Geometry().pixelsPerInchY; }
QSize TPageRecorder::PaperPixels() const { return Geometry().paper; }
QPoint TPageRecorder::OffsetPixels() const { return Geometry().printable.topLeft(); }

void TPageRecorder::SetOrientation(QPageLayout::Orientation orientation) {
  if (SetPrinterOrientation(printer_, orientation))
    orientation_ = printer_.pageLayout().orientation();
  else
    orientation_ = orientation;
}

// With a scale of 2, A4 and small printer margins, the engine gets a sheet of 420 by 594 mm with
// margins of 40 mm. Fitted to the paper, everything halves: the text comes out at half size and
// the margins are 20 mm again. Margins grow only where the printer's own minimum is above 20 mm.
QPageLayout TPageRecorder::FormattingLayout(double printScale) const {
  QPageLayout printer = PrinterLayout();
  printer.setUnits(QPageLayout::Millimeter);
  const QMarginsF least = printer.minimumMargins();
  const QMarginsF margins(std::max(kMarginMillimetres, least.left()),
                          std::max(kMarginMillimetres, least.top()),
                          std::max(kMarginMillimetres, least.right()),
                          std::max(kMarginMillimetres, least.bottom()));
  // A scale above 1 formats on a larger sheet that is printed shrunk to the paper.
  const QPageSize sheet(printer.pageSize().size(QPageSize::Millimeter) * printScale, QPageSize::Millimeter,
                        QString(), QPageSize::ExactMatch);
  return QPageLayout(sheet, orientation_, margins * printScale, QPageLayout::Millimeter);
}

QImage TPageRecorder::RenderPage(int index, QSize size, bool withHeader) const {
  // An empty image stands for no recording, an index outside the pages or an empty size.
  if (!recording_ || index < 0 || index >= PageCount() || size.isEmpty()) return {};
  QImage page(size, QImage::Format_ARGB32_Premultiplied);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.drawImage(0, 0, recording_->document.render(index, size));
  if (withHeader) DrawHeader(painter, index, QRectF(QPointF(0, 0), size));
  return page;
}

QByteArray TPageRecorder::HeaderPages(const QList<int>& pages, const QPageLayout& paper) const {
  if (!recording_ || !recording_->header) return {};
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kPrinterPixelsPerInch);
  writer.setPageLayout(paper);
  QPainter painter(&writer);
  // The paper printed on may have another shape than the recorded one, so the header's page is
  // fitted and centred on it.
  const QRectF target = AspectFit(QSizeF(recording_->geometry.paper), QRectF(0, 0, writer.width(), writer.height()));
  for (qsizetype k = 0; k < pages.size(); ++k) {
    // The writer opens with its first page, so only later ones need newPage. Page k of the result
    // belongs to pages[k].
    if (k > 0) writer.newPage();
    DrawHeader(painter, pages[k], target);
  }
  painter.end();
  return buffer.data();
}

QByteArray TPageRecorder::PrintedPdf(const QList<int>& pages, const QPageLayout& paper) const {
  if (!recording_) return {};
  return ComposePrintedPdf(recording_->pdf, pages, paper.fullRect(QPageLayout::Point).size(),
                           HeaderPages(pages, paper));
}

// Sets the painter up so that the hook can draw in 1/96 inch from the printable corner. A paper
// 6000 pixels wide at 600 dpi is 960 units; on a target 480 wide the scale is 0.5. A printable
// area starting at pixel 100 is moved by 16 units, which is 8 on the target. The second move must
// follow the scale because it is given in units.
void TPageRecorder::DrawHeader(QPainter& painter, int index, const QRectF& paper) const {
  if (!recording_ || !recording_->header) return;
  const RGeometry& geometry = recording_->geometry;
  if (geometry.paper.isEmpty() || geometry.pixelsPerInchX <= 0 || geometry.pixelsPerInchY <= 0) return;
  const double unitsPerPixelX = double(kCanvasUnitsPerInch) / geometry.pixelsPerInchX;
  const double unitsPerPixelY = double(kCanvasUnitsPerInch) / geometry.pixelsPerInchY;
  painter.save();
  painter.translate(paper.topLeft());
  painter.scale(paper.width() / (geometry.paper.width() * unitsPerPixelX),
                paper.height() / (geometry.paper.height() * unitsPerPixelY));
  painter.translate(geometry.printable.left() * unitsPerPixelX, geometry.printable.top() * unitsPerPixelY);
  recording_->header(painter, index + 1, qRound(geometry.printable.width() * unitsPerPixelX));
  painter.restore();
}

// ---- print run

TPrintJob::TPrintJob(const TPageRecorder& pages) : pages_(pages), printer_(pages.Printer()) {}

// A job left without a call of Finish still sends the pages it has collected.
TPrintJob::~TPrintJob() { Finish(); }

// Nothing is printed here: the pages are added to chosen_, so several ranges can go into one
// document. With three pages, a range of 1 to 9999 adds the indexes 0, 1 and 2.
JobResult TPrintJob::PrintRange(int fromPage, int toPage, IPrintProgress* progress) {
  if (progress && !progress->PageEvent(0)) return JobResult::Stopped;
  const int last = std::min(toPage, pages_.PageCount());
  for (int page = std::max(fromPage, 1); page <= last; ++page) {
    QCoreApplication::processEvents();
    // A Cancel while the page event is shown stops that page too.
    if (progress && (!progress->PageEvent(page) || progress->StopRequested())) return JobResult::Stopped;
    chosen_.append(page - 1);
  }
  return JobResult::Done;
}

bool TPrintJob::Finish() {
  if (finished_) return true;
  // Set before sending, so that the destructor does not send the document a second time, even
  // after a failed write.
  finished_ = true;
  if (chosen_.isEmpty()) return true;
  const QPageLayout paper = PaperLayout(printer_);
  return SendToPrinter(printer_, pages_.PrintedPdf(chosen_, paper));
}
