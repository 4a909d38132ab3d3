#pragma once
// The default printer, and printed documents handed to the system's printers.
#include <QByteArray>
#include <QString>

#include "platform/Seam.h"

namespace platform {

// The default printer's name; empty when there is none. Where no real printer may be used (a build machine, a test), the environment
// variable PUPILBENCH_PDF_PRINTER may name a PDF file to print into; the default printer is then
// "PDF: " followed by that path, whatever printers the system has.
QString DefaultPrinterName();

struct RPrintRequest {
  QString printer;
  QString title;
  int copies = 1;
  bool twoSided = false;
};
// Hands a PDF document to a printer of the system (CUPS); false when it was not taken.
using PrintPdfSeam = Seam<bool(const RPrintRequest& request, const QByteArray& pdf)>;
extern PrintPdfSeam PrintPdf;

}  // namespace platform
