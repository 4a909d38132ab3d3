// The printer "Сохранить в PDF" of a machine without printers: the preview and the print dialog offer
// it, the learner names the file, and the file holds the chapter as text.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QProcess>
#include <QPushButton>

#include "PrintingFixture.h"

namespace {

class SaveToPdfFixture : public PrintingFixture {
 protected:
  void SetUp() override {
    // Skipping inside SetUp also keeps the test body from running. The tests expect the PDF entry
    // to be the only printer, which does not hold where the system has printers of its own.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has printers";
    UseDemoPack();
  }

  QString NamedFile() const { return dir_.Path() + QStringLiteral("saved/Глава.pdf"); }
  // The save dialog answers with that name (empty: cancelled); proposals_ keeps what it was offered.
  PdfFileSeam::Override NameTheFile(QString name) {
    // The lambda holds its own copy of the name but only a pointer to the fixture, so the override
    // must not outlive the fixture.
    return PdfFileSeam::Override(AskPdfFileName, [this, name](QWidget*, const QString& proposed) {
      proposals_ << proposed;
      return name;
    });
  }

  // The text of each page of the file, as pdftotext reads it.
  static QStringList PdfToText(const QString& file) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                                  QStringLiteral("-")});
    // A pdftotext that is missing, hangs past 30 seconds or rejects the file gives an empty list,
    // which the callers' page counts then report as a failure.
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0) return {};
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    // Each page ends in a form feed, so "a\fb\f" splits into "a", "b" and an empty string. A page
    // without any text would be dropped as well, so the result counts pages that hold text.
    pages.removeAll(QString());  // after the last page's form feed
    return pages;
  }

  // The base fixture's constructor sets this variable to a PDF path. Members of the derived class
  // are initialised after the base, so the unset takes effect last.
  ScopedEnv noPdfPrinter_ = ScopedEnv::Unset("PUPILBENCH_PDF_PRINTER");
  QStringList proposals_;
};

TEST_F(SaveToPdfFixture, ThePreviewPrintsTheChosenPagesAsTextIntoTheNamedFile) {
  QDir().mkpath(dir_.Path() + QStringLiteral("saved"));
  THtmlEx& view = LoadChapter(5);
  auto preview = OpenPreview(view);
  ASSERT_EQ(preview->Pages()->PageCount(), 5) << "the preview comes up without a printer of the system";
  struct RCase {
    const char* name;
    QString command;
    QStringList headings;
  };
  const RCase cases[] = {
      {"odd pages", QStringLiteral("print_no_event"), {"Часть 1", "Часть 3", "Часть 5"}},
      {"even pages", QStringLiteral("print_event"), {"Часть 2", "Часть 4"}},
      {"pages 2 to 4 of the dialog", QStringLiteral("print"), {"Часть 2", "Часть 3", "Часть 4"}},
  };
  const PdfFileSeam::Override named = NameTheFile(NamedFile());
  // The range of 2 to 4 shows only in the "print" case; the odd and even commands must give their
  // own pages although this answer is in place for them too.
  const PrintDialogSeam::Override range(RunPrintDialog, [](QPrintDialog& dialog) {
    dialog.setPrintRange(QAbstractPrintDialog::PageRange);
    dialog.setFromTo(2, 4);
    return true;
  });
  for (const RCase& test : cases) {
    SCOPED_TRACE(test.name);
    // Without this, a command that printed nothing would leave the previous case's file to be read
    // as its own result.
    QFile::remove(NamedFile());
    RHelpAction action;
    action.action = test.command;
    preview->HandlePreviewCommand(action);
    const QStringList pages = PdfToText(NamedFile());
    ASSERT_EQ(pages.size(), test.headings.size());
    for (qsizetype page = 0; page < pages.size(); ++page) {
      EXPECT_TRUE(pages[page].startsWith(test.headings[page])) << pages[page].toStdString();
      EXPECT_TRUE(pages[page].contains("Лес — это сообщество деревьев, кустарников, трав, мхов и животных."));
    }
  }
  EXPECT_EQ(proposals_.size(), 3);
  EXPECT_TRUE(proposals_.first().endsWith("/Печать.pdf")) << proposals_.first().toStdString();
  // The file was removed before the last command, so its name is proposed from memory and not
  // because it is found on disk.
  EXPECT_EQ(proposals_.last(), NamedFile()) << "the file printed last is proposed again";
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(" | ").toStdString();
}

TEST_F(SaveToPdfFixture, ACancelledSaveDialogPrintsNothingAndSaysNothing) {
  THtmlEx& view = LoadChapter(2);
  auto preview = OpenPreview(view);
  const PdfFileSeam::Override cancelled = NameTheFile(QString());
  // The print dialog is accepted, so "print" gets as far as asking for the file name and is
  // stopped there, not earlier.
  const PrintDialogSeam::Override confirm(RunPrintDialog, [](QPrintDialog&) { return true; });
  int statusWindows = 0;
  // The poll stops only once it finds such a window, so a single registration watches all four
  // prints below.
  WhenModal<TPrnStatusForm>([&](TPrnStatusForm&) { ++statusWindows; });
  for (const char* command : {"print", "print_no_event", "print_event"}) {
    RHelpAction action;
    action.action = QString::fromLatin1(command);
    preview->HandlePreviewCommand(action);
  }
  PrintHtml(&view);
  // Three preview commands and the direct PrintHtml call each ask for a name once.
  EXPECT_EQ(proposals_.size(), 4);
  EXPECT_EQ(statusWindows, 0);
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(SaveToPdfFixture, ThePrintDialogOffersSaveToPdfLastAndAsksForTheFileWhenPrinting) {
  THtmlEx& view = LoadChapter(3);
  QStringList printers;
  // Starts as true so that the check below fails if the dialog never comes up.
  bool fileFieldShown = true;
  // Registered before PrintHtml because that call blocks in the dialog's own event loop, where the
  // poll then finds the window. The list and the field are read before OK is clicked, as accepting
  // the dialog hides it.
  WhenModal<QPrintDialog>([&](QPrintDialog& dialog) {
    auto* list = dialog.findChild<QComboBox*>("printers");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i) printers << list->itemText(i);
    fileFieldShown = dialog.findChild<QWidget*>("filename")->isVisible();
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  // The name is given without an extension, and the file is then looked for under the same name
  // with .pdf added.
  const PdfFileSeam::Override named = NameTheFile(dir_.Path() + QStringLiteral("Глава"));
  PrintHtml(&view);
  EXPECT_EQ(printers, QStringList{kSavePdfPrinter}) << "no printer of the system comes before it here";
  EXPECT_FALSE(fileFieldShown) << "the file is asked for when printing, not in the dialog";
  EXPECT_EQ(PdfToText(dir_.Path() + QStringLiteral("Глава.pdf")).size(), 3) << "the name gets its .pdf";
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(" | ").toStdString();
}

}  // namespace
