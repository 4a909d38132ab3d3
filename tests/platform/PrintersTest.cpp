/*
 * Checks which printer name is reported, with PUPILBENCH_PDF_PRINTER set, unset and empty, and
 * that printing to an unknown printer fails. The expected system name comes from Qt at run time,
 * so the test needs no printer.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QPrinterInfo>

#include "ScopedEnv.h"
#include "platform/Printers.h"

using namespace platform;

TEST(Printers, PdfPrinterFromTheEnvironment) {
  ScopedEnv env("PUPILBENCH_PDF_PRINTER", "/tmp/out/print.pdf");
  EXPECT_EQ(DefaultPrinterName(), QStringLiteral("PDF: /tmp/out/print.pdf"));
}

TEST(Printers, SystemDefaultOtherwise) {
  ScopedEnv env = ScopedEnv::Unset("PUPILBENCH_PDF_PRINTER");
  EXPECT_EQ(DefaultPrinterName(), QPrinterInfo::defaultPrinterName());
  // An empty value counts as unset and must not give "PDF: " without a path.
  ScopedEnv empty("PUPILBENCH_PDF_PRINTER", "");
  EXPECT_EQ(DefaultPrinterName(), QPrinterInfo::defaultPrinterName());
}

TEST(Printers, APrinterTheSystemDoesNotKnowTakesNoDocument) {
  const RPrintRequest request{QStringLiteral("pupilbench-no-such-printer"), QStringLiteral("Глава"), 1, false};
  // The failure comes back as false, which the caller has to check.
  EXPECT_FALSE(PrintPdf(request, QByteArrayLiteral("%PDF-1.4\n%%EOF\n")));
}
