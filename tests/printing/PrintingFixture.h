#pragma once
// A program folder of its own per test, printing into a PDF file there, with a chapter of a known
// number of printed pages in an HTML view; the modal windows that come up are answered by the
// test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "QtPrinters.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "controls/StandardKinds.h"
#include "html/HtmlKinds.h"
#include "html/uHTMLEx.h"
#include "pack/gPack.h"
#include "platform/Messages.h"
#include "printing/HtmlPrinting.h"
#include "printing/PageRangeChoice.h"
#include "printing/PageRecorder.h"
#include "printing/PreviewForm.h"
#include "printing/PrintStatusForm.h"
#include "printing/PrintingCommands.h"
#include "printing/SystemPrinter.h"
#include "structure/EngineCommands.h"
#include "structure/skUseStract.h"
#include "structure/uFORM.h"
#include "util/uUtils.h"

// A chapter whose every part starts a printed page; the parts say which page they are.
inline QByteArray ChapterHtml(int pages) {
  QByteArray html = "<html><head><meta charset=\"utf-8\"><title>Глава</title></head><body>";
  for (int page = 1; page <= pages; ++page) {
    html += page == 1 ? "<div>" : "<div style=\"break-before: page\">";
    html += "<h1>Часть " + QByteArray::number(page) + "</h1>";
    for (int line = 0; line < 6; ++line)
      html += "<p>Лес — это сообщество деревьев, кустарников, трав, мхов и животных.</p>";
    html += "</div>";
  }
  return html + "</body></html>";
}

class PrintingFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterEngineCommands();
    RegisterStandardControls();
    RegisterHtmlControls();
    RegisterPrintingCommands();
  }

  PrintingFixture() : pdfPrinter_("PUPILBENCH_PDF_PRINTER", OutputPdf().toUtf8()) {
    SetProgramFolder(dir_.Path());
    OpenPack(dir_.Path() + QStringLiteral("interface.dat"));
    QDir().mkpath(dir_.Path() + QStringLiteral("out"));
    SystemPrinter().setPageOrientation(QPageLayout::Portrait);
  }

  ~PrintingFixture() override {
    stract_.reset();
    form_.reset();
    answers_.clear();
    views_.clear();
    ClosePack();
    SetProgramFolder(QString());
  }

  QString OutputPdf() const { return dir_.Path() + QStringLiteral("out/printed.pdf"); }
  QStringList OutputFolderFiles() const {
    return QDir(dir_.Path() + QStringLiteral("out")).entryList(QDir::Files | QDir::Hidden);
  }

  QString Write(const QString& relative, const QByteArray& bytes) { return dir_.Write(relative, bytes); }
  void WriteLines(const QString& relative, const QStringList& lines) {
    Write(relative, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
  }

  // The demo course's pack, with its print and message windows, in the program folder.
  void UseDemoPack() {
    const QString built = qEnvironmentVariable("PUPILBENCH_BIN") + QStringLiteral("/interface.dat");
    ASSERT_TRUE(QFile::exists(built)) << built.toStdString();
    ASSERT_TRUE(QFile::copy(built, dir_.Path() + QStringLiteral("interface.dat")));
    ASSERT_TRUE(OpenPack(dir_.Path() + QStringLiteral("interface.dat")));
  }

  // A print window of the form and the scroll box, and these further sections.
  void WritePrintStructure(const QStringList& sections = {}) {
    WriteLines(QStringLiteral("struct_print.txt"),
               QStringList{"[frmPreview]", "type=form", "width=783", "height=540", "[ScrollBox]",
                           "type=scroll_box", "align=client"} +
                   sections);
  }

  // A shown window built from s.txt of these lines; a window built before goes first.
  TSkStract& BuildWindow(const QStringList& lines) {
    WriteLines(QStringLiteral("s.txt"), lines);
    stract_.reset();
    form_ = std::make_unique<TfrmFORM>();
    stract_ = std::make_unique<TSkStract>(form_.get(), QStringLiteral("s.txt"));
    stract_->LoadStructure();
    form_->show();
    return *stract_;
  }

  // A shown view with the document loaded.
  THtmlEx& LoadView(const QString& file, const QByteArray& html) {
    Write(file, html);
    auto window = std::make_unique<QWidget>();
    auto* view = new THtmlEx(window.get());
    view->setGeometry(0, 0, 640, 480);
    window->resize(640, 480);
    window->show();
    views_.push_back(std::move(window));
    EXPECT_TRUE(view->LoadFile(file));
    EXPECT_TRUE(view->WaitUntilLoaded());
    return *view;
  }
  THtmlEx& LoadChapter(int pages) { return LoadView(QStringLiteral("chapter.htm"), ChapterHtml(pages)); }

  // The preview of the view, formatted and shown without a modal loop of its own.
  std::unique_ptr<TfrmPreviewForm> OpenPreview(THtmlEx& view) {
    auto preview = std::make_unique<TfrmPreviewForm>(nullptr, &view);
    preview->show();
    QApplication::processEvents();
    return preview;
  }

  // Answers the next modal window of that kind that comes up while the test goes on.
  template <class Window>
  void WhenModal(std::function<void(Window&)> answer) {
    auto timer = std::make_unique<QTimer>();
    QTimer* polling = timer.get();
    polling->setInterval(0);
    QObject::connect(polling, &QTimer::timeout, polling, [polling, answer] {
      if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget())) {
        polling->stop();
        answer(*window);
      }
    });
    polling->start();
    answers_.push_back(std::move(timer));
  }

  // Runs the action; whether a print preview came up (it is closed at once).
  bool PreviewComesUp(TSkStract& stract, const QString& action) {
    bool previewed = false;
    WhenModal<TfrmPreviewForm>([&previewed](TfrmPreviewForm& preview) {
      previewed = true;
      preview.done(0);
    });
    stract.RunAction(action);
    return previewed;
  }

  static void Click(QAbstractButton* button) {
    ASSERT_NE(button, nullptr);
    button->click();
  }

  static int PdfPageCount(const QString& path) {
    QPdfDocument document;
    document.load(path);
    return document.status() == QPdfDocument::Status::Ready ? document.pageCount() : -1;
  }
  // Each printed page of a chapter as the PDF's text gives it: its heading and, after " / ", its last
  // line, which is the page number stamped on it while numbers are on.
  static QStringList PrintedPages(const QString& path) {
    QPdfDocument document;
    document.load(path);
    QStringList pages;
    for (int page = 0; page < document.pageCount(); ++page) {
      const QStringList lines = document.getAllText(page).text().trimmed().split(QLatin1Char('\n'));
      pages << lines.first().trimmed() + QStringLiteral(" / ") + lines.last().trimmed();
    }
    return pages;
  }
  // The chapter's pages of those numbers, each with its number stamped on it.
  static QStringList NumberedPages(std::initializer_list<int> numbers) {
    QStringList pages;
    for (int number : numbers) pages << QStringLiteral("Часть %1 / %1").arg(number);
    return pages;
  }

  TempDir dir_;
  ScopedEnv pdfPrinter_;
  platform::MessageCapture messages_;
  std::vector<std::unique_ptr<QWidget>> views_;
  std::vector<std::unique_ptr<QTimer>> answers_;
  std::unique_ptr<TfrmFORM> form_;
  std::unique_ptr<TSkStract> stract_;
};
