/*
 * Sends PDF bytes to a CUPS printer as a job of one document, and names the default printer.
 * PrintPdf is the replaceable entry point and runs PrintThroughCups unless overridden. The job is
 * created first with its options, because WriteJob needs its number to send the document into it.
 */
#include "platform/Printers.h"

#include <cups/cups.h>

#include <QPrinterInfo>

namespace platform {

namespace {

bool WriteJob(const QByteArray& printer, int job, const QByteArray& title, const QByteArray& pdf) {
  const bool started = cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), job, title.constData(),
                                         CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
  if (!started) return false;
  const bool written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) ==
                       HTTP_STATUS_CONTINUE;
  // Called even after a failed write, since it ends the request that cupsStartDocument began; the
  // write's result still decides.
  return cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData()) == IPP_STATUS_OK && written;
}

bool PrintThroughCups(const RPrintRequest& request, const QByteArray& pdf) {
  const QByteArray printer = request.printer.toUtf8();
  const QByteArray title = request.title.toUtf8();
  cups_option_t* options = nullptr;
  // A count of 0 or less prints one copy.
  int count = cupsAddOption("copies", QByteArray::number(qMax(1, request.copies)).constData(), 0, &options);
  count = cupsAddOption("sides", request.twoSided ? "two-sided-long-edge" : "one-sided", count, &options);
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.constData(), title.constData(), count, options);
  cupsFreeOptions(count, options);
  if (job <= 0) return false;
  if (WriteJob(printer, job, title, pdf)) return true;
  // Without this the printer's queue would keep a job that has no complete document.
  cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), job, 0);
  return false;
}

}  // namespace

PrintPdfSeam PrintPdf(PrintThroughCups);

QString DefaultPrinterName() {
  const QString pdfPath = qEnvironmentVariable("PUPILBENCH_PDF_PRINTER");
  if (!pdfPath.isEmpty()) return QStringLiteral("PDF: ") + pdfPath;
  return QPrinterInfo::defaultPrinterName();
}

}  // namespace platform
