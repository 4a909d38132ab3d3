/*
 * Keeps one printer object in step with the printer chosen at the moment, and delivers finished
 * PDF documents to it. SystemPrinter chooses a name and reconfigures the object only when that
 * name changes. For a printer that saves to PDF, ChoosePdfFile has to set the output file before
 * SendToPrinter runs, which then writes that file or passes the document to the platform's print
 * function. The two seams let tests replace the save dialog and the orientation change.
 */
#include "printing/SystemPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/Messages.h"
#include "platform/Printers.h"
#include "util/uUtils.h"

namespace {

// A default printer name that starts with this carries its output file: "PDF: out.pdf" writes to
// out.pdf.
const QString kPdfPrinterPrefix = QStringLiteral("PDF: ");

// Keeps the printer until the application goes, so it never outlives the platform it prints on.
class TPrinterHolder : public QObject {
 public:
  explicit TPrinterHolder(QObject* parent) : QObject(parent), printer(QPrinter::HighResolution) {
    printer.setResolution(kPrinterPixelsPerInch);
  }
  QPrinter printer;
  QString configuredFor;
  bool configured = false;
};

// The system's default printer, else its first one, else the printer that saves to PDF.
QString ChosenPrinterName() {
  const QString system = DefaultPrinterName();
  if (!system.isEmpty()) return system;
  const QStringList printers = QPrinterInfo::availablePrinterNames();
  return printers.isEmpty() ? kSavePdfPrinter : printers.first();
}

void ConfigurePdf(QPrinter& printer, const QString& file) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setPageSize(QPageSize(QPageSize::A4));
}

void Configure(QPrinter& printer, const QString& name) {
  if (name.startsWith(kPdfPrinterPrefix)) return ConfigurePdf(printer, name.mid(kPdfPrinterPrefix.size()));
  if (name == kSavePdfPrinter) return ConfigurePdf(printer, QString());
  // The same object may have been a PDF printer before, so its file name and format are reset
  // before the system printer is named.
  printer.setOutputFileName(QString());
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setPrinterName(name);
}

// Where a PDF file of printed pages is proposed: the file printed last, or the documents folder.
QString ProposedPdfFile(const QPrinter& printer) {
  const QFileInfo last(printer.outputFileName());
  // The suffix is compared without regard to case, so "Report.PDF" is proposed again. With no
  // output file yet the suffix is empty and the documents folder is used.
  if (last.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) return last.absoluteFilePath();
  return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
      .filePath(QStringLiteral("Печать.pdf"));
}

}  // namespace

OrientationSeam SetPrinterOrientation([](QPrinter& printer, QPageLayout::Orientation orientation) {
  return printer.setPageOrientation(orientation);
});

QPrinter& SystemPrinter() {
  static QPointer<TPrinterHolder> holder;
  // The application owns the holder and deletes it; the QPointer then reads as null, so a later
  // application object gets a new printer.
  if (!holder) holder = new TPrinterHolder(QCoreApplication::instance());
  const QString name = ChosenPrinterName();
  // While the name stays the same the printer is left alone, so an output file or orientation set
  // by a caller survives the next call. The separate flag makes the first call configure it
  // whatever the name.
  if (!holder->configured || holder->configuredFor != name) {
    Configure(holder->printer, name);
    holder->configuredFor = name;
    holder->configured = true;
  }
  return holder->printer;
}

// The dialog adds ".pdf" itself, so that it asks before replacing the file it will really write.
PdfFileSeam AskPdfFileName([](QWidget* parent, const QString& proposed) {
  QFileDialog dialog(parent, kSavePdfPrinter, proposed, QStringLiteral("PDF (*.pdf)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
});

bool ChoosePdfFile(QPrinter& printer, QWidget* parent) {
  // No question is asked when pages go to a real printer, or when the default printer's name
  // already fixes the file.
  if (printer.outputFormat() != QPrinter::PdfFormat || DefaultPrinterName().startsWith(kPdfPrinterPrefix))
    return true;
  QString file = AskPdfFileName(parent, ProposedPdfFile(printer));
  if (file.isEmpty()) return false;
  // An answer that did not come through the dialog may lack a suffix: "report" becomes
  // "report.pdf", while "v1.2" already counts as having one.
  if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
  // The name stays on the printer, so ProposedPdfFile offers it the next time.
  printer.setOutputFileName(file);
  return true;
}

QString PdfOutputFile(const QPrinter& printer) {
  return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
}

QPageLayout PaperLayout(const QPrinter& printer) {
  const QPageLayout layout = printer.pageLayout();
  return QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF());
}

bool SendToPrinter(const QPrinter& printer, const QByteArray& pdf) {
  const QString file = PdfOutputFile(printer);
  // An empty document, which is what ComposePrintedPdf returns on failure, is never sent and goes
  // straight to the error message.
  if (!pdf.isEmpty()) {
    if (!file.isEmpty()) return WriteFileAtomically(file, pdf);
    // Either two-sided mode is reduced to a single yes or no.
    platform::RPrintRequest request{printer.printerName(), printer.docName(), printer.copyCount(),
                                    printer.duplex() != QPrinter::DuplexNone};
    if (platform::PrintPdf(request, pdf)) return true;
  }
  platform::ShowMessage(platform::MessageKind::Error,
                        QStringLiteral("Не удалось напечатать: ") + (file.isEmpty() ? printer.printerName() : file));
  return false;
}
