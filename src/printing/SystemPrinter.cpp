#include "printing/SystemPrinter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/Messages.h"
#include "platform/Printers.h"
#include "util/uUtils.h"

namespace {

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

void Configure(QPrinter& printer, const QString& defaultPrinter) {
  if (defaultPrinter.startsWith(kPdfPrinterPrefix)) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(defaultPrinter.mid(kPdfPrinterPrefix.size()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    return;
  }
  printer.setOutputFileName(QString());
  printer.setOutputFormat(QPrinter::NativeFormat);
  if (!defaultPrinter.isEmpty()) printer.setPrinterName(defaultPrinter);
}

}  // namespace

OrientationSeam SetPrinterOrientation([](QPrinter& printer, QPageLayout::Orientation orientation) {
  return printer.setPageOrientation(orientation);
});

QPrinter& SystemPrinter() {
  static QPointer<TPrinterHolder> holder;
  if (!holder) holder = new TPrinterHolder(QCoreApplication::instance());
  const QString name = DefaultPrinterName();
  if (!holder->configured || holder->configuredFor != name) {
    Configure(holder->printer, name);
    holder->configuredFor = name;
    holder->configured = true;
  }
  return holder->printer;
}

bool PrinterInstalled() {
  return DefaultPrinterName().startsWith(kPdfPrinterPrefix) || !QPrinterInfo::availablePrinters().isEmpty();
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
  if (!pdf.isEmpty()) {
    if (!file.isEmpty()) return WriteFileAtomically(file, pdf);
    platform::RPrintRequest request{printer.printerName(), printer.docName(), printer.copyCount(),
                                    printer.duplex() != QPrinter::DuplexNone};
    if (platform::PrintPdf(request, pdf)) return true;
  }
  platform::ShowMessage(platform::MessageKind::Error,
                        QStringLiteral("Не удалось напечатать: ") + (file.isEmpty() ? printer.printerName() : file));
  return false;
}
