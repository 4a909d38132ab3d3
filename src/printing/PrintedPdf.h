#pragma once
// The PDF a print run puts out: chosen pages of the engine's own PDF, each fitted to the paper, with a
// page of an overlay laid over each, so that the text of the page stays text on paper and in a file.
#include <QByteArray>
#include <QList>
#include <QSizeF>

// The pages of recorded (first 0) in that order, each on paper of that size in points. An overlay that
// is not empty holds one page per chosen page, laid over the whole paper. A page the recording does
// not hold is left out; empty when a PDF cannot be read.
QByteArray ComposePrintedPdf(const QByteArray& recorded, const QList<int>& pages, const QSizeF& paperPoints,
                             const QByteArray& overlay);
