#pragma once
// The pages the learner chooses in the system print dialog, which offers "Сохранить в PDF" after the
// system's printers.
#include <optional>

#include "platform/Seam.h"

class QPrintDialog;

struct RPageRange {
  int from = 1;
  int to = 1;
};
// Offers pages 1 to largestPage, pages 1 to pageCount chosen, in the print dialog, its PDF file entry
// named "Сохранить в PDF" (the file is asked for when printing, ChoosePdfFile). The range the
// learner chose, or pages 1 to kLastPrintablePage for the whole document; nothing on Cancel.
std::optional<RPageRange> ChoosePrintPages(QPrintDialog& dialog, int largestPage, int pageCount);

// Shows the system print dialog and tells whether the learner confirmed it. Tests replace it: a
// modal system dialog cannot be answered by a test.
using PrintDialogSeam = platform::Seam<bool(QPrintDialog& dialog)>;
extern PrintDialogSeam RunPrintDialog;
