/*
 * Builds a new PDF in memory by turning existing pages into form XObjects and drawing them on
 * fresh pages of the paper's size. ComposePrintedPdf reads the inputs, imports each chosen page
 * and its overlay page with FormOf, stacks them with PaperPage and serializes the result with
 * Written. Errors thrown by qpdf on the way end in an empty array.
 */
#include "printing/PrintedPdf.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<QPDF> ReadPdf(const QByteArray& bytes, const char* description) {
  auto pdf = std::make_unique<QPDF>();
  pdf->setSuppressWarnings(true);
  // qpdf reads from this buffer without copying it, so bytes must outlive the returned object. The
  // description stands in for a file name in error texts.
  pdf->processMemoryFile(description, bytes.constData(), size_t(bytes.size()));
  return pdf;
}

std::vector<QPDFPageObjectHelper> PagesOf(QPDF* pdf) {
  return pdf ? QPDFPageDocumentHelper(*pdf).getAllPages() : std::vector<QPDFPageObjectHelper>();
}

// The page as a form of the output document.
QPDFObjectHandle FormOf(QPDF& out, QPDFPageObjectHelper& page) {
  return out.copyForeignObject(page.getFormXObjectForPage());
}

// A page of the paper's size that draws the forms one over the other, each fitted to the whole paper.
QPDFPageObjectHelper PaperPage(QPDF& out, const QSizeF& paper, const std::vector<QPDFObjectHandle>& forms) {
  const QPDFObjectHandle::Rectangle whole(0, 0, paper.width(), paper.height());
  QPDFObjectHandle page = out.makeIndirectObject(QPDFObjectHandle::newDictionary());
  page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
  page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(whole));
  QPDFPageObjectHelper helper(page);
  QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
  std::string content;
  for (size_t i = 0; i < forms.size(); ++i) {
    const std::string name = "/Fx" + std::to_string(i);
    xobjects.replaceKey(name, forms[i]);
    // Shrinking and growing are both allowed and the proportions are kept: a 600 by 800 form on
    // 300 by 400 paper is drawn at half size. Forms are drawn in list order, so "/Fx1" covers
    // "/Fx0".
    content += helper.placeFormXObject(forms[i], name, whole, false, true, true);
  }
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", xobjects);
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&out, content));
  return helper;
}

QByteArray Written(QPDF& out) {
  QPDFWriter writer(out);
  writer.setOutputMemory();
  writer.write();
  // The buffer exists only after write has finished, and the returned array takes its own copy of
  // it.
  const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
  return QByteArray(reinterpret_cast<const char*>(written->getBuffer()), qsizetype(written->getSize()));
}

}  // namespace

QByteArray ComposePrintedPdf(const QByteArray& recorded, const QList<int>& pages, const QSizeF& paperPoints,
                             const QByteArray& overlay) {
  if (recorded.isEmpty() || paperPoints.isEmpty()) return {};
  try {
    // Both source documents must live until Written returns, because copied streams may still
    // fetch their data from them.
    const std::unique_ptr<QPDF> source = ReadPdf(recorded, "recorded pages");
    const std::unique_ptr<QPDF> over = overlay.isEmpty() ? nullptr : ReadPdf(overlay, "page headers");
    std::vector<QPDFPageObjectHelper> sourcePages = PagesOf(source.get());
    std::vector<QPDFPageObjectHelper> overPages = PagesOf(over.get());
    QPDF out;
    out.emptyPDF();
    QPDFPageDocumentHelper outPages(out);
    for (qsizetype k = 0; k < pages.size(); ++k) {
      const int index = pages[k];
      if (index < 0 || size_t(index) >= sourcePages.size()) continue;
      std::vector<QPDFObjectHandle> forms{FormOf(out, sourcePages[size_t(index)])};
      // The overlay goes by position in the run, not by recorded page. With pages {2, 9, 0} and
      // three recorded pages, page 2 gets overlay 0, 9 is skipped, and page 0 gets overlay 2.
      if (size_t(k) < overPages.size()) forms.push_back(FormOf(out, overPages[size_t(k)]));
      outPages.addPage(PaperPage(out, paperPoints, forms), false);
    }
    return Written(out);
  } catch (const std::exception&) {
    return {};
  }
}
