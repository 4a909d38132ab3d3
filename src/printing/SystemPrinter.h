#pragma once
// The printer the program prints on: the system's default printer (through CUPS), else the printer
// "Сохранить в PDF" that is always there and writes a PDF file the learner names when printing; or,
// with the setting PUPILBENCH_PDF_PRINTER=<file.pdf>, a PDF file printer that writes that file.
#include <QPageLayout>
#include <QString>

#include "platform/Seam.h"

class QPrinter;
class QWidget;

inline const QString kSavePdfPrinter = QStringLiteral("Сохранить в PDF");

inline constexpr int kPrinterPixelsPerInch = 300;

// The one printer object of the program, set up for the default printer the system names now: its
// default one, else its first one, else kSavePdfPrinter.
QPrinter& SystemPrinter();
// The output file of the PDF file printer; empty for a real printer.
QString PdfOutputFile(const QPrinter& printer);
// The printer's paper, in its orientation, without margins.
QPageLayout PaperLayout(const QPrinter& printer);
// Puts a printed document on the printer: the PDF file printer's file is replaced whole, a system
// printer gets the document as it is. False, after a message naming the printer or the file, when
// it did not go out.
bool SendToPrinter(const QPrinter& printer, const QByteArray& pdf);

// Asks where the printed pages are saved (a save dialog); empty when the learner cancels. Tests
// answer it: a modal dialog cannot be answered by a test.
using PdfFileSeam = platform::Seam<QString(QWidget* parent, const QString& proposed)>;
extern PdfFileSeam AskPdfFileName;
// Before pages go to a printer that saves to PDF: asks for the file; false when the learner
// cancelled, and nothing is to be printed. Any other printer is ready as it is.
bool ChoosePdfFile(QPrinter& printer, QWidget* parent);

// How a printer takes an orientation; false when it refuses it. Tests put a printer here that
// refuses landscape.
using OrientationSeam = platform::Seam<bool(QPrinter& printer, QPageLayout::Orientation orientation)>;
extern OrientationSeam SetPrinterOrientation;
