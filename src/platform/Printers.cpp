#include "platform/Printers.h"

#include <QPrinterInfo>

namespace platform {

QString DefaultPrinterName() {
  const QString pdfPath = qEnvironmentVariable("PUPILBENCH_PDF_PRINTER");
  if (!pdfPath.isEmpty()) return QStringLiteral("PDF: ") + pdfPath;
  return QPrinterInfo::defaultPrinterName();
}

}  // namespace platform
