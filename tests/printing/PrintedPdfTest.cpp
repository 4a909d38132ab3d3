// The printed PDF composed of the engine's pages: which pages, on what paper, with what laid over.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>

#include "QtPrinters.h"
#include "printing/PrintedPdf.h"

namespace {

// A PDF of A4 pages, each holding one line of text, the text given for it, that far down the page.
QByteArray PdfOfLines(const QStringList& lines, double top = 600) {
  // The buffer is declared before the writer and the painter, so it is destroyed after both of
  // them.
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(QPageSize::A4));
  QPainter painter(&writer);
  for (qsizetype page = 0; page < lines.size(); ++page) {
    // The writer starts with a first page already open, so calling newPage() for page 0 too would
    // put a blank page in front.
    if (page > 0) writer.newPage();
    // Positions are in the writer's default 1200 dots per inch: 600 is half an inch down, and the
    // 3000 used for overlays is two and a half inches, so the two texts do not overlap.
    painter.drawText(QPointF(300, top), lines[page]);
  }
  // Ending the painter writes the rest of the PDF; taking the buffer's data before this would give
  // an incomplete file.
  painter.end();
  return buffer.data();
}

struct RPrinted {
  QList<QSizeF> sizes;  // points
  QStringList texts;
};

// Bytes that do not load as a PDF give a page count of 0 and so two empty lists. simplified()
// turns line breaks into single spaces, so a page and its overlay read as one string.
RPrinted Read(const QByteArray& pdf) {
  QBuffer buffer;
  buffer.setData(pdf);
  buffer.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&buffer);
  RPrinted printed;
  for (int page = 0; page < document.pageCount(); ++page) {
    printed.sizes << document.pagePointSize(page);
    printed.texts << document.getAllText(page).text().simplified();
  }
  return printed;
}

const QSizeF kA5Points(420, 595);

TEST(PrintedPdf, TheChosenPagesInTheirOrderOnThePaperWithTheOverlayOverEach) {
  const QByteArray recorded = PdfOfLines({"one", "two", "three"});
  // Page numbers count from 0: 2 and 0 pick "three" and "one", while 7 and -1 fall outside the
  // three pages. Overlay pages go by position in the result, so the first overlay page lands on
  // "three".
  const RPrinted printed =
      Read(ComposePrintedPdf(recorded, {2, 0, 7, -1}, kA5Points, PdfOfLines({"over three", "over one"}, 3000)));
  EXPECT_EQ(printed.texts, QStringList({"three over three", "one over one"}))
      << "a page the recording does not hold is left out";
  for (const QSizeF& size : printed.sizes) {
    EXPECT_NEAR(size.width(), kA5Points.width(), 0.5);
    EXPECT_NEAR(size.height(), kA5Points.height(), 0.5);
  }
  // An empty overlay means nothing is laid over and the page still comes out, unlike the
  // unreadable overlay in the next test.
  EXPECT_EQ(Read(ComposePrintedPdf(recorded, {1}, kA5Points, {})).texts, QStringList{"two"});
}

TEST(PrintedPdf, WhatCannotBeReadGivesNothing) {
  const QByteArray recorded = PdfOfLines({"one"});
  struct RCase {
    const char* name;
    QByteArray recorded;
    QByteArray overlay;
    QSizeF paper;
  };
  // The last two cases pair a good recording with one bad argument, so an unreadable overlay or an
  // invalid paper size voids the whole result instead of being ignored.
  const RCase cases[] = {
      {"no recording", {}, {}, kA5Points},
      {"not a PDF", "%PDF-1.4 nothing else", {}, kA5Points},
      {"an overlay that is not a PDF", recorded, "not a PDF", kA5Points},
      {"no paper", recorded, {}, QSizeF()},
  };
  for (const RCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_TRUE(ComposePrintedPdf(test.recorded, {0}, test.paper, test.overlay).isEmpty());
  }
}

}  // namespace
