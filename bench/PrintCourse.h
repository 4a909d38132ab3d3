#pragma once
// What the printing benchmarks share: a program folder with a print window and a PDF printer, and
// a bare engine view that prints a document to PDF as the baseline.
#include <QEventLoop>
#include <QFile>
#include <QPageLayout>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "controls/StandardKinds.h"
#include "html/PackScheme.h"
#include "pack/gPack.h"
#include "platform/Messages.h"
#include "structure/EngineCommands.h"
#include "util/uUtils.h"

// Before the application is made: no display needed, the engine's scheme known.
inline void BeforePrintingApplication() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  PrepareWebEngine();
}

// Once it is made: messages to the standard error, and the kinds the print window is built of.
inline void AfterPrintingApplication() {
  platform::SetMessageSink(
      [](const platform::MessageRequest& request) { platform::WriteMessageToStderr(request); });
  RegisterEngineCommands();
  RegisterStandardControls();
}

// The program folder holding a print window of a zoom selector and the scroll box; the printer
// writes into a PDF file there.
class PrintCourse {
 public:
  PrintCourse() {
    SetProgramFolder(dir_.path() + '/');
    OpenPack(dir_.filePath(QStringLiteral("interface.dat")));
    Write(QStringLiteral("struct_print.txt"),
          "[frmPreview]\r\ntype=form\r\nwidth=1000\r\nheight=800\r\n[combo]\r\ntype=combo_box\r\naction="
          "zoom\r\n"
          "[ScrollBox]\r\ntype=scroll_box\r\nalign=client\r\n");
    qputenv("PUPILBENCH_PDF_PRINTER", dir_.filePath(QStringLiteral("printed.pdf")).toUtf8());
  }

  void Write(const QString& name, const QByteArray& bytes) {
    QFile file(dir_.filePath(name));
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }

 private:
  QTemporaryDir dir_;
};

// A shown engine view of the document, without anything of ours between.
class BarePdfView {
 public:
  explicit BarePdfView(const QString& html) {
    view_.resize(800, 600);
    view_.show();
    QObject::connect(&view_, &QWebEngineView::loadFinished, &loop_, &QEventLoop::quit);
    view_.setHtml(html);
    loop_.exec();
  }

  // Prints the document to PDF in that layout; the number of pages it made.
  int PrintToPdf(const QPageLayout& layout) {
    QByteArray pdf;
    view_.page()->printToPdf(
        [&](const QByteArray& bytes) {
          pdf = bytes;
          loop_.quit();
        },
        layout);
    loop_.exec();
    return int(pdf.count("/Type /Page") - pdf.count("/Type /Pages"));
  }

 private:
  QWebEngineView view_;
  QEventLoop loop_;
};
