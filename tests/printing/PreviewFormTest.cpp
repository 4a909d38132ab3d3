// The print preview with the demo course's toolbar, a toolbar of the scroll box alone, and the
// windows it opens.
#include <QMouseEvent>
#include <QScrollBar>

#include "PrintingFixture.h"
#include "controls/skButton.h"
#include "controls/skSpinEdit.h"
#include "printing/Gopage.h"
#include "structure/Cursors.h"

namespace {

using enum PreviewTool;

// Drives the preview through the demo pack's toolbar. A button is looked up by the command in its
// action and then clicked, so a press also tests that the toolbar's structure is wired to the
// preview. The pack is put in place before each test because the buttons and labels come from it.
class PreviewFixture : public PrintingFixture {
 protected:
  void SetUp() override { UseDemoPack(); }

  TSkSpeedButton* Button(TfrmPreviewForm& preview, const QString& command) {
    // A missing button, or one of another type, ends up null here and is reported with its
    // command.
    auto* button = qobject_cast<TSkSpeedButton*>(preview.Structure()->FindSpeedButtonByAction(command));
    EXPECT_NE(button, nullptr) << command.toStdString();
    return button;
  }
  TSkSpeedButton* Button(TfrmPreviewForm& preview, PreviewTool tool) {
    return Button(preview, PreviewToolCommand(tool));
  }
  void Press(TfrmPreviewForm& preview, const QString& command) { Click(Button(preview, command)); }
  void Press(TfrmPreviewForm& preview, PreviewTool tool) { Click(Button(preview, tool)); }
  static QString LabelText(TfrmPreviewForm& preview, const char* name) {
    // A missing label reads as empty text, so comparing it with a caption fails without a null
    // access.
    auto* label = preview.Structure()->Get<TSkLabel>(QString::fromLatin1(name));
    return label ? label->text() : QString();
  }
  static void ClickPage(TfrmPreviewForm& preview, Qt::MouseButton button, QPoint at = {40, 60}) {
    QTest::mouseClick(preview.Page1Box(), button, {}, at);
  }
  // The enabled states of first, previous, next, last and go to.
  std::vector<bool> Navigation(TfrmPreviewForm& preview) {
    // The flags follow the order of the tools in the loop. On the first of several pages they read
    // false, false, true, true, true.
    std::vector<bool> states;
    for (const PreviewTool tool : {FirstPage, PrevPage, NextPage, LastPage, GoToPage})
      states.push_back(Button(preview, tool)->isEnabled());
    return states;
  }
};

// A command as the toolbar's interpreter hands it over.
void Command(TfrmPreviewForm& preview, const QString& action) {
  // Hands the command straight to the preview without a button, so it also works with a toolbar
  // that has none.
  RHelpAction handed;
  handed.action = action;
  preview.HandlePreviewCommand(handed);
}

// How many pixels of the picture are not white.
int InkIn(const QImage& picture, const QRect& area) {
  // The bounds are inclusive, because QRect's bottom and right are its last row and column. A
  // pixel counts when its grey value is below 200, so pale shades near white are left out.
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(picture.pixel(x, y)) < 200) ++ink;
  return ink;
}

QImage Shot(QWidget* widget) { return widget->grab().toImage(); }

TEST_F(PreviewFixture, ChapterPagesTwoPagesZoomNumbersAndOddPagesEndToEnd) {
  THtmlEx& view = LoadChapter(5);
  auto preview = OpenPreview(view);
  ASSERT_FALSE(preview->FormattingCancelled());
  ASSERT_EQ(preview->Pages()->PageCount(), 5);
  EXPECT_EQ(LabelText(*preview, "label_number"), "Страница 1 из 5");
  EXPECT_EQ(Navigation(*preview), (std::vector<bool>{false, false, true, true, true}));

  // Paging through
  Press(*preview, NextPage);
  Press(*preview, NextPage);
  // CurrentPage counts from 0 and the label from 1: two presses lead from 0 to 2, shown as page 3.
  EXPECT_EQ(preview->CurrentPage, 2);
  EXPECT_EQ(LabelText(*preview, "label_number"), "Страница 3 из 5");
  Press(*preview, LastPage);
  // Next on the last page and previous on the first change nothing: the index stays at 4 here and
  // at 0 below.
  Press(*preview, NextPage);
  EXPECT_EQ(preview->CurrentPage, 4);
  EXPECT_EQ(Navigation(*preview), (std::vector<bool>{true, true, false, false, true}));
  Press(*preview, FirstPage);
  Press(*preview, PrevPage);
  EXPECT_EQ(preview->CurrentPage, 0);

  // Two pages side by side, the second one page on
  Press(*preview, TwoPages);
  EXPECT_TRUE(preview->Page2Panel()->isVisible());
  EXPECT_EQ(preview->Page2Panel()->size(), preview->Page1Panel()->size());
  // QRect's right() is the panel's last column, so + 1 gives the first column after it, and 20 is
  // the gap between the two pages.
  EXPECT_EQ(preview->Page2Panel()->x(), preview->Page1Panel()->geometry().right() + 1 + 20);
  EXPECT_GT(InkIn(Shot(preview->Page2Box()), preview->Page2Box()->rect()), 0);
  Press(*preview, LastPage);
  EXPECT_EQ(InkIn(Shot(preview->Page2Box()), preview->Page2Box()->rect()), 0) << "no page after the last";
  EXPECT_GT(InkIn(Shot(preview->Page1Box()), preview->Page1Box()->rect()), 0);
  // The whole page shows one page again
  Press(*preview, FitPage);
  EXPECT_FALSE(Button(*preview, TwoPages)->isChecked());
  EXPECT_TRUE(Button(*preview, OnePage)->isChecked());
  EXPECT_FALSE(preview->Page2Panel()->isVisible());

  // Zoom mode: left clicks enlarge by a quarter, right clicks shrink back
  ASSERT_TRUE(Button(*preview, ZoomMode)->isChecked());
  // The zoom that fits the whole page depends on the size of the window, so it is kept here and
  // the steps are checked as ratios to it.
  const double whole = preview->Zoom;
  const QSize wholeSize = preview->Page1Panel()->size();
  ClickPage(*preview, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(preview->Zoom, whole * 1.25);
  EXPECT_EQ(preview->ZoomSelector()->currentText(), "Вручную");
  EXPECT_GT(preview->Page1Panel()->width(), wholeSize.width());
  // The label shows percent: whole * 1.25 * 100 is whole * 125, so a fitting zoom of 0.4 would
  // become 50%.
  EXPECT_EQ(LabelText(*preview, "label_zoom"), QStringLiteral("Масштаб %1%").arg(qRound(whole * 125)));
  // The right click divides by the same 1.25, so one click each way returns to the starting zoom
  // and panel size.
  ClickPage(*preview, Qt::RightButton);
  EXPECT_DOUBLE_EQ(preview->Zoom, whole);
  EXPECT_EQ(preview->Page1Panel()->size(), wholeSize);

  // Page numbers: drawn at the top right of each page, nowhere else
  const QImage plain = preview->Pages()->RenderPage(0, wholeSize, true);
  Press(*preview, PageNumbers);
  EXPECT_TRUE(preview->PageNumbers);
  EXPECT_TRUE(Button(*preview, PageNumbers)->isChecked());
  const QImage numbered = preview->Pages()->RenderPage(0, wholeSize, true);
  ASSERT_EQ(numbered.size(), plain.size());
  // Uniting single pixels with an empty rectangle gives the box around every difference. It has to
  // lie in the last tenth of the width and the top fifteenth of the height, which also rules out
  // changes elsewhere on the page.
  QRect changed;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x)
      if (plain.pixel(x, y) != numbered.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_GT(changed.left(), plain.width() * 9 / 10) << changed.left();
  EXPECT_LT(changed.bottom(), plain.height() / 15) << changed.bottom();

  // Odd pages into the PDF file, their text as text, each with its number
  Press(*preview, "print_no_event");
  // print_no_event prints the odd pages and print_event the even ones. Five pages have three odd
  // ones, 1, 3 and 5, and they end up in one file.
  EXPECT_EQ(PdfPageCount(OutputPdf()), 3);
  EXPECT_EQ(PrintedPages(OutputPdf()), NumberedPages({1, 3, 5}));
  // The printed file is all that may remain in the output folder; a leftover part of the job would
  // show up here.
  EXPECT_EQ(OutputFolderFiles(), QStringList{"printed.pdf"});
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(" | ").toStdString();
}

TEST_F(PreviewFixture, EvenPagesAndTheDialogsRangeGoToThePrinter) {
  THtmlEx& view = LoadChapter(5);
  auto preview = OpenPreview(view);
  Press(*preview, PageNumbers);
  Press(*preview, "print_event");
  EXPECT_EQ(PrintedPages(OutputPdf()), NumberedPages({2, 4}));

  int dialogs = 0;
  {
    // Answers in place of the user: it checks what the preview has preset, chooses a range and
    // returns true for printing. The override ends with its block, so the next one starts from the
    // original dialog.
    const PrintDialogSeam::Override pagesTwoToThree(RunPrintDialog, [&](QPrintDialog& dialog) {
      ++dialogs;
      EXPECT_EQ(dialog.minPage(), 1);
      EXPECT_EQ(dialog.maxPage(), 9999);
      // The limit of 9999 doesn't depend on the document, while the preset end of the range is its
      // real page count.
      EXPECT_EQ(dialog.toPage(), 5);
      dialog.setPrintRange(QAbstractPrintDialog::PageRange);
      dialog.setFromTo(2, 3);
      return true;
    });
    Press(*preview, "print");
    EXPECT_EQ(PrintedPages(OutputPdf()), NumberedPages({2, 3}));
  }
  // The whole document: pages 1 to 9999, that is every page there is
  {
    const PrintDialogSeam::Override allPages(RunPrintDialog, [&](QPrintDialog& dialog) {
      ++dialogs;
      dialog.setPrintRange(QAbstractPrintDialog::AllPages);
      return true;
    });
    Press(*preview, "print");
    EXPECT_EQ(PdfPageCount(OutputPdf()), 5);
  }
  // Cancelled: the file stays as it was
  const PrintDialogSeam::Override cancel(RunPrintDialog, [&](QPrintDialog&) { return ++dialogs, false; });
  // The earlier prints left a file at this path. It is removed so that a file found after the
  // cancelled print could come from that print alone.
  QFile::remove(OutputPdf());
  Press(*preview, "print");
  EXPECT_FALSE(QFile::exists(OutputPdf()));
  // One dialog for each of the three prints; the cancelled one counts as well.
  EXPECT_EQ(dialogs, 3);
}

TEST_F(PreviewFixture, CancelOnTheThirdPageOfAnOddRunStopsEveryLaterPage) {
  THtmlEx& view = LoadChapter(9);
  auto preview = OpenPreview(view);
  int runsAfterCancel = 0;
  bool cancelled = false;
  // Each odd page is a print run of its own with its own status dialog, and this handler meets
  // them one after another: 1, 3, 5, 7 and 9.
  WhenModal<TPrnStatusForm>([&](TPrnStatusForm& status) {
    // The dialog is also the context object, so the connection ends with it and doesn't carry over
    // to the next run.
    QObject::connect(&status, &TPrnStatusForm::pageShown, &status, [&](int page) {
      if (page == 3) {
        Click(status.CancelButton());
        cancelled = true;
      }
    });
    // Adding the bool gives 0 for runs that finish before the Cancel and 1 for the others. Page 1
    // adds nothing, while page 3, the cancelled run itself, already counts, which makes 4.
    QObject::connect(&status, &QDialog::finished, &status, [&] { runsAfterCancel += cancelled; });
  });
  Press(*preview, "print_no_event");
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(runsAfterCancel, 4) << "the runs of pages 3, 5, 7 and 9 still open the dialog";
  EXPECT_EQ(PdfPageCount(OutputPdf()), 1) << "only page 1 was printed before the Cancel";
  EXPECT_EQ(OutputFolderFiles(), QStringList{"printed.pdf"});
}

TEST_F(PreviewFixture, CancelDuringFormattingOpensNoPreview) {
  THtmlEx& view = LoadChapter(3);
  // Formatting shows the same kind of status dialog as printing, and Cancel is clicked as soon as
  // it appears.
  WhenModal<TPrnStatusForm>([](TPrnStatusForm& status) { Click(status.CancelButton()); });
  bool previewShown = false;
  // A guard: should a preview come up after all, it is noted and closed, so the test fails instead
  // of waiting in a modal window.
  WhenModal<TfrmPreviewForm>([&](TfrmPreviewForm& preview) {
    previewShown = true;
    preview.done(0);
  });
  PreviewHtml(nullptr, &view);
  EXPECT_FALSE(previewShown);
  EXPECT_FALSE(OnPrintHeader(view));
}

TEST_F(PreviewFixture, GoToPageOnOkOnlyEscapeAndCancelLeaveThePage) {
  THtmlEx& view = LoadChapter(6);
  auto preview = OpenPreview(view);
  // Moves off the first page, so the dialog's preset number, 2, can be told from its minimum, 1.
  Press(*preview, NextPage);
  // The dialog counts pages from 1, but page is the expected CurrentPage, counted from 0: entering
  // 5 gives 4.
  struct RAnswer {
    const char* name;
    std::function<void(TGoPageForm&)> answer;
    int page;
  };
  // The order matters, because each case starts on the page where the one before ended. In the
  // second, 60 is cut to the maximum of 6, index 5, and cancel and escape then have to leave that
  // 5 alone.
  const RAnswer answers[] = {
      {"ok", [](TGoPageForm& d) { d.PageNum->setValue(5), Click(d.OKBtn); }, 4},
      {"beyond the end", [](TGoPageForm& d) { d.PageNum->setValue(60), Click(d.OKBtn); }, 5},
      {"cancel", [](TGoPageForm& d) { d.PageNum->setValue(2), Click(d.CancelBtn); }, 5},
      {"escape",
       [](TGoPageForm& d) {
         d.PageNum->setValue(1);
         // The key goes to the number field, not to the dialog, and still has to close the dialog
         // without taking the 1 just entered.
         QTest::keyClick(d.PageNum, Qt::Key_Escape);
       },
       5},
  };
  for (const RAnswer& a : answers) {
    SCOPED_TRACE(a.name);
    int preset = 0;
    WhenModal<TGoPageForm>([&](TGoPageForm& dialog) {
      EXPECT_EQ(dialog.windowTitle(), "Перейти на страницу");
      EXPECT_EQ(dialog.ClientSize(), QSize(231, 138));
      EXPECT_EQ(dialog.lbIMessage->text(), "Перейти на страницу");
      EXPECT_EQ(dialog.OKBtn->Caption(), "Ok");
      EXPECT_EQ(dialog.CancelBtn->Caption(), "Отмена");
      EXPECT_EQ(dialog.PageNum->minimum(), 1);
      // Read before the answer changes the field, so it is the number that the dialog opened with.
      preset = dialog.PageNum->value();
      EXPECT_EQ(dialog.PageNum->maximum(), 6);
      a.answer(dialog);
    });
    // Taken before the press, which returns only after the dialog has been answered and the page
    // may have changed.
    const int before = preview->CurrentPage;
    Press(*preview, GoToPage);
    EXPECT_EQ(preset, before + 1);
    EXPECT_EQ(preview->CurrentPage, a.page);
  }
}

TEST_F(PreviewFixture, LandscapeAndBackAndClosingInLandscapeFormatsPortraitAgain) {
  THtmlEx& view = LoadChapter(2);
  auto preview = OpenPreview(view);
  // The reference for both turns: landscape has to be exactly this size with width and height
  // exchanged, and the second press has to bring it back.
  const QSize portrait = preview->Pages()->PaperPixels();
  ASSERT_LT(portrait.width(), portrait.height());
  Press(*preview, Orientation);
  EXPECT_TRUE(Button(*preview, Orientation)->isChecked());
  EXPECT_EQ(preview->Pages()->PaperPixels(), portrait.transposed());
  EXPECT_GT(preview->Page1Panel()->width(), preview->Page1Panel()->height());
  // The setting reaches the shared system printer, not just this preview, which is why closing has
  // to put it back.
  EXPECT_EQ(SystemPrinter().pageLayout().orientation(), QPageLayout::Landscape);
  Press(*preview, Orientation);
  EXPECT_FALSE(Button(*preview, Orientation)->isChecked());
  EXPECT_EQ(preview->Pages()->PaperPixels(), portrait);

  // Landscape is left on deliberately, so that closing has something to undo.
  Press(*preview, Orientation);
  int formattings = 0;
  // Set up after the earlier turns, so the count covers only the formatting that closing causes.
  WhenModal<TPrnStatusForm>([&](TPrnStatusForm&) { ++formattings; });
  preview->done(0);
  EXPECT_EQ(formattings, 1);
  EXPECT_EQ(SystemPrinter().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PreviewFixture, PrinterThatRefusesLandscapeStillGetsLandscapePages) {
  // Plays a printer that knows portrait only. For landscape the comparison fails first, so the
  // printer isn't touched and the answer is false; portrait is passed on.
  const OrientationSeam::Override portraitOnly(SetPrinterOrientation,
                                               [](QPrinter& printer, QPageLayout::Orientation orientation) {
                                                 return orientation == QPageLayout::Portrait &&
                                                        printer.setPageOrientation(orientation);
                                               });
  THtmlEx& view = LoadChapter(2);
  auto preview = OpenPreview(view);
  Press(*preview, Orientation);
  EXPECT_TRUE(Button(*preview, Orientation)->isChecked());
  // Pages and printer part here: the preview formats in landscape although the printer refused
  // and, as the check below shows, stays in portrait.
  EXPECT_EQ(preview->Pages()->Orientation(), QPageLayout::Landscape);
  EXPECT_GT(preview->Pages()->PaperPixels().width(), preview->Pages()->PaperPixels().height());
  EXPECT_EQ(SystemPrinter().pageLayout().orientation(), QPageLayout::Portrait);
  // Printed on the portrait paper the printer keeps, the landscape page is shrunk to fit it.
  Press(*preview, "print_no_event");
  // Of the two pages only page 1 is odd, so the file has one page.
  EXPECT_EQ(PdfPageCount(OutputPdf()), 1);
}

TEST_F(PreviewFixture, PrintSizeModeChangesTheFormattingWithinItsLimits) {
  QByteArray text = "<html><body>";
  // Twenty paragraphs of large text run over enough pages for the page count to rise and fall with
  // the print size.
  for (int i = 0; i < 20; ++i)
    text += "<p style=\"font-size: 40px\">Лес — сообщество деревьев, трав и животных.</p>";
  THtmlEx& view = LoadView("long.htm", text + "</body></html>");
  auto preview = OpenPreview(view);
  const int pagesAtFull = preview->Pages()->PageCount();
  EXPECT_EQ(LabelText(*preview, "label_zoom_print"), "Размер печати 100%");
  Press(*preview, PrintZoom);
  ASSERT_TRUE(preview->PrintZoomMode);
  ClickPage(*preview, Qt::LeftButton);
  // The scale runs against the label. A left click divides it by 1.25, so 1 becomes 0.8, and the
  // label shows the inverse, 1 / 0.8 = 125%. Larger print needs more pages.
  EXPECT_DOUBLE_EQ(PrintScale(view), 0.8);
  EXPECT_EQ(LabelText(*preview, "label_zoom_print"), "Размер печати 125%");
  EXPECT_GT(preview->Pages()->PageCount(), pagesAtFull);
  ClickPage(*preview, Qt::LeftButton);
  // This third click has no effect. The second gave 0.8 / 1.25 = 0.64, and a further step to 0.512
  // would pass the limit, so the label stays at 1 / 0.64, rounded to 156%.
  ClickPage(*preview, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(PrintScale(view), 0.64);
  EXPECT_EQ(LabelText(*preview, "label_zoom_print"), "Размер печати 156%");
  // Each right click multiplies by 1.25: 0.64 becomes 0.8, 1, 1.25, 1.5625, 1.953125 and finally
  // 2.44140625, so none of the six is held back by a limit. Smaller print needs fewer pages.
  for (int i = 0; i < 6; ++i) ClickPage(*preview, Qt::RightButton);
  EXPECT_DOUBLE_EQ(PrintScale(view), 2.44140625);
  EXPECT_LT(preview->Pages()->PageCount(), pagesAtFull);

  // zoom_page releases print_zoom and leaves the mode on, so the next print_zoom turns it off.
  Press(*preview, ZoomMode);
  EXPECT_FALSE(Button(*preview, PrintZoom)->isChecked());
  EXPECT_TRUE(preview->PrintZoomMode);
  Press(*preview, PrintZoom);
  EXPECT_FALSE(preview->PrintZoomMode);
  EXPECT_FALSE(Button(*preview, PrintZoom)->isChecked());
  // With the mode off, a press turns on both the mode and the button, so the two agree again.
  Press(*preview, PrintZoom);
  EXPECT_TRUE(preview->PrintZoomMode);
  EXPECT_TRUE(Button(*preview, PrintZoom)->isChecked());
  // Destroys the preview first, so the scale read next can't come from it.
  preview.reset();
  EXPECT_DOUBLE_EQ(PrintScale(view), 2.44140625) << "the scale belongs to the view";
}

TEST_F(PreviewFixture, HandModeDragsThePageAndSetsItsCursors) {
  THtmlEx& view = LoadChapter(1);
  auto preview = OpenPreview(view);
  preview->ZoomSelector()->setCurrentIndex(11);  // 400 %, as the learner chooses it
  ASSERT_DOUBLE_EQ(preview->Zoom, 4);
  const auto cursorIs = [&](int number) {
    // Compares the pictures, so two separate cursor objects with the same picture count as equal.
    return preview->Page1Box()->cursor().pixmap().toImage() == SkCursor(number).pixmap().toImage();
  };
  EXPECT_TRUE(cursorIs(kCursorZoom));
  Press(*preview, MoveMode);
  EXPECT_FALSE(Button(*preview, ZoomMode)->isChecked());
  EXPECT_TRUE(cursorIs(kCursorHandOpened));
  QScrollBar* horizontal = preview->PageScrollBox()->horizontalScrollBar();
  QScrollBar* vertical = preview->PageScrollBox()->verticalScrollBar();
  // Both bars start away from their ends, so the drag has room to move them.
  horizontal->setValue(300);
  vertical->setValue(300);
  QTest::mousePress(preview->Page1Box(), Qt::LeftButton, {}, QPoint(500, 500));
  EXPECT_TRUE(preview->Dragging);
  EXPECT_TRUE(cursorIs(kCursorHandClosed));
  // A move event has no button of its own, hence NoButton, but it lists the left one as held,
  // which is what makes it part of a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(440, 470), preview->Page1Box()->mapToGlobal(QPointF(440, 470)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(preview->Page1Box(), &move);
  // The mouse went 500 - 440 = 60 pixels left and 500 - 470 = 30 up. The bars grow by the same
  // amounts, from 300 to 360 and 330, so the page follows the hand.
  EXPECT_EQ(horizontal->value(), 360);
  EXPECT_EQ(vertical->value(), 330);
  QTest::mouseRelease(preview->Page1Box(), Qt::LeftButton, {}, QPoint(440, 470));
  EXPECT_FALSE(preview->Dragging);
  EXPECT_TRUE(cursorIs(kCursorHandOpened));
}

TEST_F(PreviewFixture, LongAndEmptyDocuments) {
  THtmlEx& view = LoadChapter(300);
  auto preview = OpenPreview(view);
  ASSERT_EQ(preview->Pages()->PageCount(), 300);
  Press(*preview, LastPage);
  EXPECT_EQ(LabelText(*preview, "label_number"), "Страница 300 из 300");
  // Closes the first preview before the next document is loaded, so that two are not open at once.
  preview.reset();

  THtmlEx& empty = LoadView("empty.htm", "<html><body></body></html>");
  preview = OpenPreview(empty);
  // An empty document still counts as one page. There is nowhere to go from it, so even the go to
  // button is off, but the page can be printed.
  EXPECT_EQ(preview->Pages()->PageCount(), 1);
  EXPECT_EQ(Navigation(*preview), (std::vector<bool>{false, false, false, false, false}));
  Press(*preview, "print_no_event");
  EXPECT_EQ(PdfPageCount(OutputPdf()), 1);
}

// A course whose print window has the scroll box alone.
class BarePreviewFixture : public PrintingFixture {};

TEST_F(BarePreviewFixture, ToolbarOfTheScrollBoxAloneStillPreviewsAndPrints) {
  WritePrintStructure();
  THtmlEx& view = LoadChapter(3);
  auto preview = OpenPreview(view);
  ASSERT_FALSE(preview->FormattingCancelled());
  EXPECT_EQ(preview->Pages()->PageCount(), 3);
  EXPECT_GT(preview->Zoom, 0.1);  // the whole page fits the box
  const QRect box = preview->PageScrollBox()->viewport()->rect();
  // The page and 20 pixels of space have to fit the visible height; a difference of one pixel is
  // let through.
  EXPECT_LE(preview->Page1Panel()->height() + 20, box.height() + 1);
  // None of these commands has a button or label to update in this toolbar, and each still has to
  // run.
  for (const char* command : {"next_page", "two_page", "one_page", "fit_page", "fit_width_page", "zoom_page",
                              "move_page", "print_zoom", "orient_page", "zoom", "last_page"})
    Command(*preview, QString::fromLatin1(command));
  // last_page ends the list, so the index is 2, the last of three pages, whatever the commands
  // before it did.
  EXPECT_EQ(preview->CurrentPage, 2);
  // one_page and fit_page come after two_page, so the second page is put away again.
  EXPECT_FALSE(preview->Page2Panel()->isVisible());
  // Numbers are switched on before printing, because the expected pages carry them.
  Command(*preview, "num_page");
  Command(*preview, "print_event");
  // Three pages have a single even one.
  EXPECT_EQ(PrintedPages(OutputPdf()), NumberedPages({2}));
  // An unknown command is reported with its whole text, including the part behind the slashes.
  Command(*preview, "bogus*1//next_page");
  EXPECT_EQ(messages_.Texts(), QStringList{"bogus*1//next_page"});
}

TEST_F(BarePreviewFixture, StructureWithoutTheScrollBoxOpensNoPreview) {
  // The window has a form and a panel but no ScrollBox, which the preview can't do without. The
  // message names the file and the missing control.
  WriteLines("struct_print.txt", {"[frmPreview]", "type=form", "[panel]", "type=panel"});
  THtmlEx& view = LoadChapter(1);
  bool previewShown = false;
  // Closes a preview that shouldn't have come up, so that the test fails rather than hangs.
  WhenModal<TfrmPreviewForm>([&](TfrmPreviewForm& preview) {
    previewShown = true;
    preview.done(0);
  });
  PreviewHtml(nullptr, &view);
  EXPECT_FALSE(previewShown);
  EXPECT_EQ(messages_.Texts(), QStringList{"struct_print.txt\r\nGetComponent. Не найден контрол: ScrollBox"});
}

TEST_F(BarePreviewFixture, PreviewHtmlShowsThePreviewModallyUntilItCloses) {
  // The two %d in the caption take the current page and the page count, so a chapter of two pages
  // starts at 1/2.
  WritePrintStructure({"[but_close]", "type=sp_button", "action=form_close*2", "[label_number]", "type=label",
                       "caption=%d/%d"});
  THtmlEx& view = LoadChapter(2);
  QString shown;
  WhenModal<TfrmPreviewForm>([&](TfrmPreviewForm& preview) {
    shown = preview.Structure()->Get<TSkLabel>("label_number")->text();
    // The button's form_close action ends the modal preview, which lets PreviewHtml return; the
    // label was read before that, while it still existed.
    Click(qobject_cast<QAbstractButton*>(preview.Structure()->GetControl("but_close")));
  });
  PreviewHtml(nullptr, &view);
  EXPECT_EQ(shown, "1/2");
}

TEST_F(BarePreviewFixture, FailedOutputIsReportedAndLeavesNoFile) {
  // The path leads into two folders that were not created, so the output file can't be written.
  const ScopedEnv nowhere("PUPILBENCH_PDF_PRINTER", (dir_.Path() + "missing/folder/out.pdf").toUtf8());
  WritePrintStructure();
  THtmlEx& view = LoadChapter(2);
  auto preview = OpenPreview(view);
  // The chapter's two pages hold one odd page, so one message is expected.
  Command(*preview, "print_no_event");
  EXPECT_EQ(messages_.Texts(),
            QStringList{"Не удалось записать файл " + dir_.Path() + "missing/folder/out.pdf: нет такой папки"});
  // Looking for the upper folder is enough: if printing had created any part of the path, it would
  // exist.
  EXPECT_FALSE(QDir(dir_.Path() + "missing").exists());
}

}  // namespace
