#pragma once
// The default printer.
#include <QString>

namespace platform {

// The default printer's name; empty when there is none.
// Where no real printer exists (a build machine, a test), the environment variable
// PUPILBENCH_PDF_PRINTER may name a PDF file to print into; the default printer is then
// "PDF: " followed by that path, whatever printers the system has.
QString DefaultPrinterName();

}  // namespace platform
