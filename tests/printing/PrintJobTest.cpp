// The page recorder, the print run, the status dialog and printing without a preview.
#include <QPrintDialog>
#include <QWebEnginePage>

#include "EventWait.h"
#include "PrintingFixture.h"
#include "controls/skButton.h"
#include "controls/skImage.h"
#include "controls/skLabel.h"
#include "html/skHTML.h"

namespace {

// Runs real recording and printing against a printer that writes a PDF file, then reads that file
// back to see what came out. A view is loaded, a TPageRecorder records its pages at the view's
// print scale, and a TPrintJob prints a range of them, writing the file in Finish. The status
// dialog drives the same two steps and shows their progress. The later fixtures build a course
// window and start printing by its commands, with the modal windows answered by handlers set up
// beforehand.
class PrintJobFixture : public PrintingFixture {
 protected:
  // Records the view at that print scale and orientation; the number of pages.
  int PagesAt(THtmlEx& view, double scale, QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    // The scale stays on the view after this call, while the orientation belongs to the recorder
    // and goes with it. Both have to be set before Record, which formats the pages.
    SetPrintScale(view, scale);
    TPageRecorder pages(SystemPrinter());
    pages.SetOrientation(orientation);
    EXPECT_EQ(pages.Record(view, nullptr), JobResult::Done);
    return pages.PageCount();
  }
};

// Many lines without page breaks, so that the paper and the scale decide the page count.
QByteArray LongText() {
  QByteArray html = "<html><body>";
  for (int i = 0; i < 120; ++i) html += "<p>Строка " + QByteArray::number(i) + " о лесах и полях.</p>";
  return html + "</body></html>";
}

TEST_F(PrintJobFixture, PaperOrientationAndPrintScaleDecideThePages) {
  THtmlEx& view = LoadView("long.htm", LongText());
  const int portrait = PagesAt(view, 1);
  // At least three pages leave room for the strict comparisons below; with a single page a smaller
  // print could not lower the count.
  EXPECT_GE(portrait, 3);
  EXPECT_GT(PagesAt(view, 1, QPageLayout::Landscape), portrait);
  EXPECT_GT(PagesAt(view, 0.64), portrait) << "printed larger, the text needs more pages";
  EXPECT_LT(PagesAt(view, 2), portrait);

  TPageRecorder pages(SystemPrinter());
  EXPECT_EQ(pages.PixelsPerInchX(), kPrinterPixelsPerInch);
  // Points are 1/72 inch: 595 * 300 / 72 = 2479.2 and 842 * 300 / 72 = 3508.3, so whole points
  // account for the 2479 where 210 mm would give 2480.
  EXPECT_EQ(pages.PaperPixels(), QSize(2479, 3508)) << "A4, 595 by 842 points, at 300 pixels per inch";
  EXPECT_EQ(pages.OffsetPixels(), QPoint(0, 0)) << "a PDF file has no unprintable edge";
  // The print scale enlarges the sheet that is formatted: 210 mm becomes 262.5 mm and the 20 mm
  // margin 25 mm. Shrunk by 1.25 onto the real paper, both come back to their true size.
  const QPageLayout layout = pages.FormattingLayout(1.25);
  EXPECT_NEAR(layout.pageSize().size(QPageSize::Millimeter).width(), 210 * 1.25, 0.01);
  EXPECT_NEAR(layout.margins().left(), 20 * 1.25, 0.01);
}

// Where a text of the printed page stands on it, in points from the top left; empty when it is not there.
QRectF PrintedTextPlace(const QString& pdf, int page, const QString& text) {
  QPdfDocument document;
  document.load(pdf);
  const QString all = document.getAllText(page).text();
  // The last match is taken because the page number is drawn after the content. On page 2 the
  // heading holds a "2" as well, and the first match would find that one.
  const qsizetype at = all.lastIndexOf(text);
  return at < 0 ? QRectF() : document.getSelectionAtIndex(page, int(at), int(text.size())).boundingRectangle();
}

TEST_F(PrintJobFixture, PrintedPagesFillThePaperAtEveryPrintSizeWithTheirNumberTopRight) {
  THtmlEx& view = LoadChapter(2);
  // The handler reads the scale from the view when a page is drawn, so setting it once serves the
  // whole loop although the scale changes in each round.
  SetOnPrintHeader(view, [&view](QPainter& canvas, int page, int width) {
    DrawPageNumber(canvas, page, width, PrintScale(view));
  });
  struct RCase {
    double printScale;
    QPageLayout::Orientation orientation;
    QSizeF paper;  // points
  };
  const RCase cases[] = {{1, QPageLayout::Portrait, {595, 842}},
                         {0.64, QPageLayout::Portrait, {595, 842}},
                         {1.5625, QPageLayout::Portrait, {595, 842}},
                         {1.25, QPageLayout::Landscape, {842, 595}}};
  // 20 mm in points, about 56.7.
  const double marginPoints = 20 / 25.4 * 72;
  for (const RCase& test : cases) {
    SCOPED_TRACE(testing::Message() << test.printScale
                                    << (test.orientation == QPageLayout::Landscape ? " landscape" : ""));
    SetPrintScale(view, test.printScale);
    TPageRecorder pages(SystemPrinter());
    pages.SetOrientation(test.orientation);
    ASSERT_EQ(pages.Record(view, nullptr), JobResult::Done);
    {
      // The job ends with this block, before the file is opened for reading.
      TPrintJob job(pages);
      // The range counts from 1, so this prints the second page alone. In the file it is page
      // index 0, yet its number must still read 2.
      ASSERT_EQ(job.PrintRange(2, 2, nullptr), JobResult::Done);
      ASSERT_TRUE(job.Finish());
    }
    QPdfDocument printed;
    printed.load(OutputPdf());
    ASSERT_EQ(printed.pageCount(), 1);
    EXPECT_NEAR(printed.pagePointSize(0).width(), test.paper.width(), 1);
    EXPECT_NEAR(printed.pagePointSize(0).height(), test.paper.height(), 1);
    // At print scale 0.64 the heading is expected at 56.7 + 6 / 0.64 = 66.1 points: the paper
    // margin stays, and the page's own margin grows with the print.
    const QRectF heading = PrintedTextPlace(OutputPdf(), 0, "Часть 2");
    ASSERT_FALSE(heading.isEmpty());
    // 20 mm of margin whatever the print size, then the page's own margin of 8 px (6 pt) printed at
    // 1 / scale of its size.
    EXPECT_NEAR(heading.left(), marginPoints + 6 / test.printScale, 1.5);
    const QRectF number = PrintedTextPlace(OutputPdf(), 0, "2");  // the last text of the page
    ASSERT_FALSE(number.isEmpty());
    EXPECT_GT(number.left(), test.paper.width() - marginPoints - 20);
    EXPECT_LT(number.bottom(), marginPoints + 20);
  }
}

TEST_F(PrintJobFixture, TheTextSizeOfTheScreenIsNotPrinted) {
  THtmlEx& view = LoadView("long.htm", LongText());
  // A fresh recorder for each run, so no pages of an earlier text size can be compared by mistake.
  // The rendered first page catches changes that leave the page count alone.
  const auto record = [&view] {
    TPageRecorder pages(SystemPrinter());
    EXPECT_EQ(pages.Record(view, nullptr), JobResult::Done);
    return std::pair(pages.PageCount(), pages.RenderPage(0, QSize(420, 594), false));
  };
  const auto [normalCount, normalPage] = record();
  ASSERT_GE(normalCount, 3);
  for (int size : {50, 250, 300}) {
    SCOPED_TRACE(size);
    view.SetTextSize(size);
    const auto [count, page] = record();
    EXPECT_EQ(count, normalCount);
    // Images compare by their pixels, so even a slight shift of the text would fail here.
    EXPECT_EQ(page, normalPage) << "the first page prints as at 100 %";
    EXPECT_EQ(view.TextSize(), size) << "the screen keeps its size";
  }
}

TEST_F(PrintJobFixture, PagesPrintedBeforeAStopComeOutAndANewFileReplacesTheOldOneWhole) {
  THtmlEx& view = LoadChapter(4);
  TPageRecorder pages(SystemPrinter());
  ASSERT_EQ(pages.Record(view, nullptr), JobResult::Done);
  // These 13 bytes are no PDF. Their size, checked before Finish, shows that the run has not yet
  // touched the file in place.
  Write("out/printed.pdf", "an older file");

  struct RStopAt : IPrintProgress {
    int stopAt = 0;
    QStringList events;
    // Event 0 comes before the first page; the later ones carry the number of the page about to
    // print. Returning false stops the run before that page, so a stop at 3 leaves pages 1 and 2.
    bool PageEvent(int page) override {
      events << QString::number(page);
      return page != stopAt;
    }
    bool StopRequested() const override { return false; }
  } progress;
  progress.stopAt = 3;
  {
    TPrintJob job(pages);
    // The end lies far beyond the four pages and does no harm; the stop comes first here.
    EXPECT_EQ(job.PrintRange(1, 9999, &progress), JobResult::Stopped);
    EXPECT_EQ(job.PagesPrinted(), 2);
    EXPECT_EQ(QFile(OutputPdf()).size(), 13) << "the older file stands until the run ends";
    // Finishing after a stop still succeeds and puts the two printed pages in place of the old
    // file.
    EXPECT_TRUE(job.Finish());
  }
  EXPECT_EQ(progress.events, QStringList({"0", "1", "2", "3"}));
  EXPECT_EQ(PdfPageCount(OutputPdf()), 2);
  // No temporary file may stay behind next to the result.
  EXPECT_EQ(OutputFolderFiles(), QStringList{"printed.pdf"});

  // A run that prints nothing writes nothing.
  QFile::remove(OutputPdf());
  {
    TPrintJob job(pages);
    // The stop now comes at the first page, so nothing is printed, and the job goes out of scope
    // without Finish.
    progress.stopAt = 1;
    EXPECT_EQ(job.PrintRange(1, 4, &progress), JobResult::Stopped);
  }
  EXPECT_TRUE(OutputFolderFiles().isEmpty());
}

TEST_F(PrintJobFixture, StatusDialogShowsThePagesAndAJobOfNoPagesEndsWell) {
  THtmlEx& view = LoadChapter(3);
  TPrnStatusForm status;
  EXPECT_EQ(status.windowTitle(), "Статус");
  EXPECT_EQ(status.ClientSize(), QSize(245, 94));
  EXPECT_EQ(status.CancelButton()->Caption(), "Отмена");
  EXPECT_EQ(status.CancelButton()->geometry(), QRect(88, 56, 75, 25));
  EXPECT_EQ(status.StatusLabel()->text(), "XXXXXXXX");
  QStringList shown;
  // Reading the label inside the signal proves that the text is already set when the page is
  // announced.
  QObject::connect(&status, &TPrnStatusForm::pageShown, &status,
                   [&](int) { shown << status.StatusLabel()->text(); });
  TPageRecorder pages(SystemPrinter());
  // False means that the run was not cancelled; a cancelled dialog returns true, as the next test
  // shows.
  EXPECT_FALSE(status.RunPreview(view, pages));
  EXPECT_EQ(shown,
            QStringList({"Форматирование", "Номер страницы 1", "Номер страницы 2", "Номер страницы 3"}));
  EXPECT_EQ(pages.PageCount(), 3);

  shown.clear();
  TPrintJob job(pages);
  // The range ends before it starts, so no page follows the formatting message, and the result is
  // still Done and not Stopped.
  EXPECT_FALSE(status.RunPrint(job, 5, 4));
  EXPECT_EQ(shown, QStringList{"Форматирование"});
  EXPECT_EQ(status.LastResult(), JobResult::Done);
}

TEST_F(PrintJobFixture, CancelledStatusDialogStopsEveryLaterJobAtOnce) {
  THtmlEx& view = LoadChapter(2);
  TPrnStatusForm status;
  TPageRecorder pages(SystemPrinter());
  ASSERT_EQ(pages.Record(view, nullptr), JobResult::Done);
  // Compared after the cancelled run to show that the recorder kept its pages and did not replace
  // them.
  const int generation = pages.Generation();
  // Cancelled before any run begins. The dialog keeps that state, so both runs below return true
  // at once, without even the formatting event.
  status.CancelButtonClick();
  int events = 0;
  QObject::connect(&status, &TPrnStatusForm::pageShown, &status, [&] { ++events; });
  EXPECT_TRUE(status.RunPreview(view, pages));
  EXPECT_EQ(pages.Generation(), generation) << "the pages recorded before stay";
  TPrintJob job(pages);
  EXPECT_TRUE(status.RunPrint(job, 1, 2));
  EXPECT_EQ(job.PagesPrinted(), 0);
  EXPECT_EQ(events, 0);
}

TEST_F(PrintJobFixture, CancelWhileTheEngineFormatsKeepsNoPagesAndALaterFormattingStillWorks) {
  THtmlEx& view = LoadView("long.htm", LongText());
  TPageRecorder pages(SystemPrinter());
  // The page event agrees to go on, so only the separate stop question can end the recording. That
  // is the one that matters while the engine formats and no page events arrive.
  struct RCancelled : IPrintProgress {
    bool PageEvent(int) override { return true; }
    bool StopRequested() const override { return true; }
  } cancelled;
  EXPECT_EQ(pages.Record(view, &cancelled), JobResult::Stopped);
  EXPECT_EQ(pages.PageCount(), 0);
  // The same view and recorder are used again, which shows that the abandoned formatting blocks
  // neither of them.
  EXPECT_EQ(pages.Record(view, nullptr), JobResult::Done);
  EXPECT_GE(pages.PageCount(), 3);
}

TEST_F(PrintJobFixture, PrintHtmlOffersThePageCountAndPrintsTheChoice) {
  THtmlEx& view = LoadChapter(4);
  SetOnPrintHeader(view,
                   [](QPainter& canvas, int page, int width) { DrawPageNumber(canvas, page, width, 1); });
  struct RChoice {
    const char* name;
    QAbstractPrintDialog::PrintRange range;
    int from;
    int to;
    QStringList pages;
  };
  const RChoice choices[] = {
      {"all pages", QAbstractPrintDialog::AllPages, 0, 0, NumberedPages({1, 2, 3, 4})},
      {"a range", QAbstractPrintDialog::PageRange, 2, 3, NumberedPages({2, 3})},
  };
  for (const RChoice& choice : choices) {
    SCOPED_TRACE(choice.name);
    // Without this the file of the round before could pass for the result of this one.
    QFile::remove(OutputPdf());
    // Takes the place of the real print dialog for this round. The checks see what the user would
    // be offered, the whole range 1 to 4, and returning true stands for pressing Print.
    const PrintDialogSeam::Override answer(RunPrintDialog, [&](QPrintDialog& dialog) {
      EXPECT_EQ(dialog.minPage(), 1);
      EXPECT_EQ(dialog.maxPage(), 4);
      EXPECT_EQ(dialog.fromPage(), 1);
      EXPECT_EQ(dialog.toPage(), 4);
      EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintPageRange));
      dialog.setPrintRange(choice.range);
      if (choice.range == QAbstractPrintDialog::PageRange) dialog.setFromTo(choice.from, choice.to);
      return true;
    });
    PrintHtml(&view);
    EXPECT_EQ(PrintedPages(OutputPdf()), choice.pages);
  }
  // A wait cursor left behind would stay over the whole application, so none may remain after
  // printing.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(PrintJobFixture, PageNumberIsDrawnRightAlignedFortyUnitsDown) {
  QImage canvas(800, 200, QImage::Format_RGB32);
  // 3780 dots per metre * 0.0254 = 96.01 per inch.
  canvas.setDotsPerMeterX(3780);  // 96 per inch: one pixel is one canvas unit
  canvas.setDotsPerMeterY(3780);
  canvas.fill(Qt::white);
  {
    // The painter has to be finished before the pixels are read, hence the block of its own.
    QPainter painter(&canvas);
    DrawPageNumber(painter, 12, 700, 1);
  }
  // Grows to the bounds of the dark pixels. An empty rectangle joined with a pixel gives that
  // pixel, so no first case is needed.
  QRect ink;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (qGray(canvas.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  QFont font("Arial");
  font.setPointSizeF(8);
  const double width = QFontMetricsF(font, &canvas).horizontalAdvance("12");
  ASSERT_FALSE(ink.isEmpty());
  // QRect::right() is the last column inside, so 1 is added to get the edge. The two pixels of
  // tolerance cover rounding and the blank space beside the digits.
  EXPECT_NEAR(ink.right() + 1, 700 - qRound(width) - 5, 2);
  EXPECT_GE(ink.top(), 40);
  EXPECT_LT(ink.bottom(), 40 + QFontMetricsF(font, &canvas).height());
}

// A window with an html view "html", as a course builds it.
class HtmlCommandFixture : public PrintJobFixture {
 protected:
  TSkStract& Build() {
    TSkStract& stract = BuildWindow({"[main]", "type=form", "width=700", "height=500", "[html]", "type=html",
                                     "left=0", "top=0", "width=600", "height=400"});
    Write("chapter.htm", ChapterHtml(2));
    TSkHtml* view = stract.Get<TSkHtml>("html");
    // Waits for the page, because the commands print what the view holds at that moment.
    EXPECT_TRUE(view && view->LoadFile("chapter.htm") && view->WaitUntilLoaded());
    return stract;
  }
};

TEST_F(HtmlCommandFixture, CommandsPreviewAndPrintTheNamedView) {
  TSkStract& stract = Build();
  WritePrintStructure({"[but_close]", "type=sp_button", "action=form_close*2"});
  bool previewed = false;
  // Set up before the command, since RunAction does not return while the preview is open; done(0)
  // closes it and lets the test go on.
  WhenModal<TfrmPreviewForm>([&](TfrmPreviewForm& preview) {
    previewed = preview.Viewer() == stract.Get<TSkHtml>("html") && preview.parentWidget() == form_.get();
    preview.done(0);
  });
  stract.RunAction("html_preview*html");
  EXPECT_TRUE(previewed);

  const PrintDialogSeam::Override confirm(RunPrintDialog, [](QPrintDialog&) { return true; });
  stract.RunAction("html_print*html");
  // The dialog is confirmed unchanged, so both pages of the chapter are printed.
  EXPECT_EQ(PdfPageCount(OutputPdf()), 2);
}

TEST_F(HtmlCommandFixture, WithoutAPrinterBothCommandsOfferTheSaveToPdfPrinter) {
  // The case depends on the machine: with a printer installed the commands would not turn to the
  // PDF one, so the test is skipped.
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has printers";
  const ScopedEnv noPdfPrinter = ScopedEnv::Unset("PUPILBENCH_PDF_PRINTER");
  TSkStract& stract = Build();
  WritePrintStructure();
  EXPECT_TRUE(PreviewComesUp(stract, "html_preview*html"));

  int dialogs = 0;
  const PrintDialogSeam::Override cancel(RunPrintDialog, [&](QPrintDialog& dialog) {
    EXPECT_EQ(dialog.printer()->outputFormat(), QPrinter::PdfFormat);
    // Counts the dialog and declines it, so nothing is printed; the count shows that it came up
    // exactly once, and the preview added none.
    return ++dialogs, false;
  });
  stract.RunAction("html_print*html");
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(" | ").toStdString();
}

}  // namespace

namespace {

// A window with a picture "img" in a panel "pane".
class PictureCommandFixture : public PrintJobFixture {
 protected:
  TSkStract& Build() {
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    // Written before the window is built, as the image control names the file in its load line.
    picture.save(dir_.Path() + "pic.png", "PNG");
    return BuildWindow({"[main]", "type=form", "width=700", "height=500", "[pane]", "type=panel", "left=0",
                        "top=0", "width=600", "height=400", "[img]", "type=image", "master=pane",
                        "load=pic.png"});
  }
  // The width of the first picture of the view's page, as the engine decoded it; -1 without one.
  static int PictureWidthOn(THtmlEx& view) {
    // -2 means no answer yet. It has to differ from -1, which the script returns for a page
    // without pictures.
    int width = -2;
    view.Page()->runJavaScript("document.images.length ? document.images[0].naturalWidth : -1",
                               [&width](const QVariant& value) { width = value.toInt(); });
    // The script answers through a callback, so the wait goes on until the width has changed or
    // the time is up; after a timeout -2 is returned.
    WaitForCondition([&width] { return width != -2; }, THtmlEx::kScriptTimeoutMs);
    return width;
  }
};

TEST_F(PictureCommandFixture, ThePicturePrintsFromAHiddenViewOnTheImagesParentThatGoesAfterwards) {
  TSkStract& stract = Build();
  WritePrintStructure();
  QWidget* pane = stract.GetControl("pane");
  int pictureWidth = 0;
  bool hiddenOnThePane = false;
  // The checks run while the preview is open, because the hidden view is gone once the command
  // returns.
  WhenModal<TfrmPreviewForm>([&](TfrmPreviewForm& preview) {
    THtmlEx* view = preview.Viewer();
    hiddenOnThePane = view && view->parentWidget() == pane && view->isHidden();
    // The natural width is 120 only when the engine has really loaded and decoded the picture; a
    // broken one would give 0.
    if (view) pictureWidth = PictureWidthOn(*view);
    preview.done(0);
  });
  stract.RunAction("img_print*img");
  EXPECT_TRUE(hiddenOnThePane);
  EXPECT_EQ(pictureWidth, 120);
  // Checked right after the command, so the view must already be deleted by then and not merely
  // scheduled to go.
  EXPECT_TRUE(pane->findChildren<THtmlEx*>().isEmpty());
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(PictureCommandFixture, WithoutAPrinterThePictureIsPreviewedAllTheSame) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has printers";
  const ScopedEnv noPdfPrinter = ScopedEnv::Unset("PUPILBENCH_PDF_PRINTER");
  TSkStract& stract = Build();
  WritePrintStructure();
  // Without an installed printer the preview must still open for a picture, and no message may
  // appear in its place.
  EXPECT_TRUE(PreviewComesUp(stract, "img_print*img"));
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

}  // namespace
