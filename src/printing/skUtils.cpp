#include "printing/skUtils.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>
#include <memory>

#include "platform/Messages.h"
#include "printing/PreviewForm.h"
#include "pack/gPack.h"
#include "controls/skLabel.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"
#include "html/uHTMLEx.h"
#include "printing/PageRecorder.h"
#include "printing/SystemPrinter.h"
#include "util/uUtils.h"

namespace {

const QString kMessageStructure = QStringLiteral("struct_message.txt");

// The hourglass while the engine works, whatever way the work ends.
class THourglass {
 public:
  THourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~THourglass() { QApplication::restoreOverrideCursor(); }
  THourglass(const THourglass&) = delete;
  THourglass& operator=(const THourglass&) = delete;
};

void ShowStructuredMessage(const QString& text) {
  auto form = std::make_unique<TfrmFORM>(QApplication::activeWindow());
  {
    TSkStract structure(form.get(), kMessageStructure);
    structure.LoadStructure();
    structure.Activate();
    if (auto* label = structure.Get<TSkLabel>(QStringLiteral("label_messge"))) {
      label->setText(text);
      label->SetFullCaption(text);
    }
    form->exec();
  }
}

}  // namespace

void ShowMessageWindow(const QString& text, const std::optional<QFont>& /*font*/) {
  const QString message = QString(text).replace(QStringLiteral("#13#10"), QStringLiteral("\r\n"));
  if (PackFileExists(kMessageStructure)) {
    ShowStructuredMessage(message);
    return;
  }
  platform::ShowMessage(platform::MessageKind::Plain, message);
}

void WrapBody(QStringList& lines, const QString& bodyAttributes) {
  lines.insert(0, QStringLiteral("<body ") + bodyAttributes + QLatin1Char('>'));
  lines.insert(0, QStringLiteral("<head></head>"));
  lines.insert(0, QStringLiteral("<html>"));
}

void CloseBody(QStringList& lines) { lines << QStringLiteral("</body>") << QStringLiteral("</html>"); }

void PreviewHtml(QWidget* owner, THtmlEx* view) {
  if (PrinterMissing(QStringLiteral("Принтер не найден"))) return;
  auto preview = std::make_unique<TfrmPreviewForm>(owner, view);
  if (preview->FormattingCancelled())
    preview->FormCloseQuery();
  else
    preview->exec();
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
  const int count = std::max(1, pages.PageCount());
  const std::optional<RPageRange> chosen = ChoosePrintPages(dialog, count, count);
  if (!chosen) return;
  TPrintJob job(pages);
  job.PrintRange(chosen->from, chosen->to, nullptr);
  job.Finish();
}

std::optional<RPageRange> ChoosePrintPages(QPrintDialog& dialog, int largestPage, int pageCount) {
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, largestPage);
  dialog.setFromTo(1, std::clamp(pageCount, 1, largestPage));
  if (!PrintDialogHook()(dialog)) return std::nullopt;
  if (dialog.printRange() == QAbstractPrintDialog::PageRange) return RPageRange{dialog.fromPage(), dialog.toPage()};
  return RPageRange{1, kLastPrintablePage};
}

PrintDialogRunner& PrintDialogHook() {
  static PrintDialogRunner runner = [](QPrintDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
  return runner;
}
