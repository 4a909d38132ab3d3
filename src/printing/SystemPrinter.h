#pragma once
// The printer the program prints on: the system's default printer (through CUPS), or, with the
// setting PUPILBENCH_PDF_PRINTER=<file.pdf>, a PDF file printer that writes that file.
#include <QPageLayout>

#include "platform/Seam.h"

class QPrinter;

inline constexpr int kPrinterPixelsPerInch = 300;

// The one printer object of the program, set up for the default printer the system names now.
QPrinter& SystemPrinter();
// Whether there is anything to print on: the PDF file printer or an installed printer.
bool PrinterInstalled();
// The output file of the PDF file printer; empty for a real printer.
QString PdfOutputFile(const QPrinter& printer);
// The printer's paper, in its orientation, without margins.
QPageLayout PaperLayout(const QPrinter& printer);
// Puts a printed document on the printer: the PDF file printer's file is replaced whole, a system
// printer gets the document as it is. False, after a message naming the printer or the file, when
// it did not go out.
bool SendToPrinter(const QPrinter& printer, const QByteArray& pdf);

// How a printer takes an orientation; false when it refuses it. Tests put a printer here that
// refuses landscape.
using OrientationSeam = platform::Seam<bool(QPrinter& printer, QPageLayout::Orientation orientation)>;
extern OrientationSeam SetPrinterOrientation;
