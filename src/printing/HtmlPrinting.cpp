/*
 * Leads an HTML view to the printer, either through the preview form or by recording its pages and
 * running one print job over those chosen in the system dialog. Both ways format the whole view
 * first, because the number of pages is known only afterwards.
 */
#include "printing/HtmlPrinting.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QString>
#include <algorithm>
#include <memory>
#include <optional>

#include "html/PackUrl.h"
#include "html/uHTMLEx.h"
#include "printing/PageRangeChoice.h"
#include "printing/PageRecorder.h"
#include "printing/PreviewForm.h"
#include "printing/SystemPrinter.h"
#include "util/uUtils.h"

namespace {

// The hourglass while the engine works, whatever way the work ends.
class THourglass {
 public:
  THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~THourglass() { QApplication::restoreOverrideCursor(); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;
};

}  // namespace

void PreviewHtml(QWidget* owner, THtmlEx* view) {
  auto preview = std::make_unique<TfrmPreviewForm>(owner, view);
  // The constructor has already formatted the pages. After a cancel the form is never shown, but
  // FormCloseQuery still has to undo what it changed on the printer and the view.
  if (preview->FormattingCancelled())
    preview->FormCloseQuery();
  else
    preview->exec();
}

void PreviewPicture(QWidget* owner, QWidget* place, const QString& pictureFile) {
  if (pictureFile.isEmpty()) return;
  const QString source = PackUrlOfName(ResolveProgramPath(pictureFile)).toString(QUrl::FullyEncoded);
  THtmlEx view(place);
  view.hide();
  view.LoadText(QStringLiteral("<img src=\"%1\">").arg(source.toHtmlEscaped()));
  if (view.WaitUntilLoaded()) PreviewHtml(owner, &view);
}

void PrintHtml(THtmlEx* view) {
  if (!view) return;
  QPrinter& printer = SystemPrinter();
  QPrintDialog dialog(&printer, view);
  TPageRecorder pages(printer);
  {
    const THourglass busy;
    if (pages.Record(*view, nullptr) != JobResult::Done) return;
    QApplication::processEvents();
  }
  // ChoosePrintPages clamps between 1 and this count, so a view without pages must still give 1.
  const int count = std::max(1, pages.PageCount());
  const std::optional<RPageRange> chosen = ChoosePrintPages(dialog, count, count);
  if (!chosen || !ChoosePdfFile(printer, view)) return;
  TPrintJob job(pages);
  job.PrintRange(chosen->from, chosen->to, nullptr);
  job.Finish();
}
