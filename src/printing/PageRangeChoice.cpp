#include "printing/PageRangeChoice.h"

#include <QPrintDialog>
#include <algorithm>

#include "printing/PageRecorder.h"

PrintDialogSeam RunPrintDialog([](QPrintDialog& dialog) { return dialog.exec() == QDialog::Accepted; });

std::optional<RPageRange> ChoosePrintPages(QPrintDialog& dialog, int largestPage, int pageCount) {
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setMinMax(1, largestPage);
  dialog.setFromTo(1, std::clamp(pageCount, 1, largestPage));
  if (!RunPrintDialog(dialog)) return std::nullopt;
  if (dialog.printRange() == QAbstractPrintDialog::PageRange)
    return RPageRange{dialog.fromPage(), dialog.toPage()};
  return RPageRange{1, kLastPrintablePage};
}
