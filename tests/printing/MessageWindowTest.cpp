// The message window and the documents made of lines.
#include "PrintingFixture.h"
#include "controls/skLabel.h"
#include "printing/skUtils.h"
#include "structure/uFORM.h"

namespace {

class MessageWindowFixture : public PrintingFixture {
 protected:
  // Shows the message and reads the window's label; the window is closed by its button.
  QString ShownText(const QString& message, int* lines = nullptr) {
    // Needs a structure file with label_messge and but_ok. If no window comes up, the text stays
    // empty and the caller's comparison fails.
    QString shown;
    WhenModal<TfrmFORM>([&](TfrmFORM& window) {
      auto* label = window.findChild<TSkLabel*>("label_messge");
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->FullCaption(), label->text());
      shown = label->text();
      // The label's wanted height divided by the height of a line gives the number of lines. Whole
      // division drops whatever is less than a line.
      if (lines) *lines = label->sizeHint().height() / label->fontMetrics().lineSpacing();
      // The button's own action closes the modal window, after which ShowMessageWindow can return.
      Click(window.findChild<QAbstractButton*>("but_ok"));
    });
    ShowMessageWindow(message);
    return shown;
  }
};

TEST_F(MessageWindowFixture, LineBreakCodesBreakTheLineInTheWindowAndInTheBox) {
  // #13#10 spells a carriage return and a line feed as character codes, so the shown text has \r\n
  // in their place.
  ShowMessageWindow("один#13#10два");
  EXPECT_EQ(messages_.Texts(), QStringList{"один\r\nдва"}) << "without struct_message.txt: the message box";

  // Once this file exists the same message goes to the window, so the first call had to come
  // before it.
  WriteLines("struct_message.txt", {"[frmMessage]", "type=form", "width=300", "height=160", "[label_messge]",
                                    "type=label", "left=10", "top=10", "width=280", "height=80", "[but_ok]",
                                    "type=button", "left=100", "top=100", "action=form_close*1"});
  int lines = 0;
  EXPECT_EQ(ShownText("один#13#10два", &lines), "один\r\nдва");
  EXPECT_EQ(lines, 2);
  // Still just the message from the first call: the window takes the place of the box and doesn't
  // add to it.
  EXPECT_EQ(messages_.Texts().size(), 1);
}

TEST_F(MessageWindowFixture, DemoCourseShowsAMissingPrinterInItsMessageWindow) {
  if (!QPrinterInfo::defaultPrinterName().isEmpty()) GTEST_SKIP() << "this machine has a default printer";
  UseDemoPack();
  // The variable names a PDF file to print into, which would serve as a printer, so it has to be
  // unset for the printer to be missing.
  const ScopedEnv noPdfPrinter = ScopedEnv::Unset("PUPILBENCH_PDF_PRINTER");
  QString shown;
  WhenModal<TfrmFORM>([&](TfrmFORM& window) {
    shown = window.findChild<TSkLabel*>("label_messge")->text();
    window.done(1);
  });
  EXPECT_TRUE(PrinterMissing("Принтер не найден"));
  EXPECT_EQ(shown, "Принтер не найден");
  EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST(DocumentLines, WrapBodyAndCloseBodyMakeAWholeDocument) {
  struct RCase {
    QStringList lines;
    QString attributes;
    QStringList document;
  };
  // Together the two calls put three lines before the content and two after it, so an empty list
  // still becomes a document of five lines. The attributes follow "<body" and a space, which stays
  // even when there are none.
  const RCase cases[] = {
      {{"x"},
       "bgcolor=#FFFFFF",
       {"<html>", "<head></head>", "<body bgcolor=#FFFFFF>", "x", "</body>", "</html>"}},
      {{"a", "b"}, "", {"<html>", "<head></head>", "<body >", "a", "b", "</body>", "</html>"}},
      {{}, "text=red", {"<html>", "<head></head>", "<body text=red>", "</body>", "</html>"}},
  };
  for (const RCase& c : cases) {
    SCOPED_TRACE(c.attributes.toStdString());
    QStringList lines = c.lines;
    // Both calls change the list in place, so a copy is used and the case's own lines remain as
    // they were.
    WrapBody(lines, c.attributes);
    CloseBody(lines);
    EXPECT_EQ(lines, c.document);
  }
}

}  // namespace
