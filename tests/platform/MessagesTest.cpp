/*
 * Checks the way of a message from ShowMessage or AskYesNo to the sink that is installed, and what
 * the sinks do with it. The sink is state shared by the process: SetMessageSink swaps it and
 * returns the one before, and MessageCapture does the same for its own lifetime, so tests put back
 * what they replaced or set the default. A question carries a callback through which the sink
 * answers. Box tests need a running event loop, which the shown box itself provides.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <optional>
#include <thread>

#include "StderrCapture.h"
#include "platform/Messages.h"

using namespace platform;

TEST(Messages, CaptureCollectsWhatIsShown) {
  MessageCapture capture;
  ShowMessage(MessageKind::Warning, QStringLiteral("Не найден файл\r\na.txt"), QStringLiteral("Заголовок"));
  MessageRequest request;
  request.kind = MessageKind::Error;
  request.text = QStringLiteral("struct_main.txt\r\nошибка");
  request.yesButtonText = QStringLiteral("struct_main.txt");
  ShowMessage(request);
  // An ASSERT, because the lines below index the list and must not run when it is shorter.
  ASSERT_EQ(capture.Messages().size(), 2u);
  EXPECT_EQ(capture.Messages()[0].kind, MessageKind::Warning);
  EXPECT_EQ(capture.Messages()[0].caption, QStringLiteral("Заголовок"));
  // The short form of ShowMessage sets no button text, so the field stays empty.
  EXPECT_TRUE(capture.Messages()[0].yesButtonText.isEmpty());
  EXPECT_EQ(capture.Messages()[1].kind, MessageKind::Error);
  EXPECT_EQ(capture.Messages()[1].yesButtonText, QStringLiteral("struct_main.txt"));
  EXPECT_EQ(capture.Texts(), (QStringList{QStringLiteral("Не найден файл\r\na.txt"),
                                          QStringLiteral("struct_main.txt\r\nошибка")}));
  capture.Clear();
  EXPECT_TRUE(capture.Messages().empty());
}

// Captures work as a stack: the inner one takes the messages while it lives, and its end hands the
// sink back. They must end in reverse order of creation.
TEST(Messages, NestedCapturesRestoreTheOuterOne) {
  MessageCapture outer;
  {
    MessageCapture inner;
    ShowMessage(MessageKind::Information, QStringLiteral("inner"));
    EXPECT_EQ(inner.Texts(), QStringList{QStringLiteral("inner")});
  }
  ShowMessage(MessageKind::Information, QStringLiteral("outer"));
  EXPECT_EQ(outer.Texts(), QStringList{QStringLiteral("outer")});
}

TEST(Messages, SetMessageSinkReturnsThePreviousSink) {
  QStringList seen;
  MessageSink previous = SetMessageSink([&](const MessageRequest& r) { seen.append(r.text); });
  ShowMessage(MessageKind::Plain, QStringLiteral("one"));
  // Putting the old sink back hands out the lambda installed above.
  MessageSink mine = SetMessageSink(previous);
  ASSERT_TRUE(static_cast<bool>(mine));
  // Called directly, the returned sink still works though it is no longer installed, so "two"
  // reaches the same list.
  mine(MessageRequest{MessageKind::Plain, QStringLiteral("two"), {}, {}});
  EXPECT_EQ(seen, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

TEST(Messages, KindNames) {
  EXPECT_STREQ(MessageKindName(MessageKind::Information), "information");
  EXPECT_STREQ(MessageKindName(MessageKind::Warning), "warning");
  EXPECT_STREQ(MessageKindName(MessageKind::Error), "error");
  EXPECT_STREQ(MessageKindName(MessageKind::Plain), "message");
  EXPECT_STREQ(MessageKindName(MessageKind::Question), "question");
}

TEST(Messages, QuestionsGoThroughTheSinkAndAreAnsweredThere) {
  MessageCapture capture;
  EXPECT_FALSE(AskYesNo(QStringLiteral("Продолжить?"))) << "a capture answers No until told";
  // The answer set here holds for later questions; the one already answered with No is not
  // touched.
  capture.AnswerQuestions(true);
  EXPECT_TRUE(AskYesNo(QStringLiteral("Ещё раз?"), QStringLiteral("Тест")));
  ASSERT_EQ(capture.Messages().size(), 2u);
  EXPECT_EQ(capture.Messages()[1].kind, MessageKind::Question);
  EXPECT_EQ(capture.Messages()[1].caption, QStringLiteral("Тест"));
  EXPECT_EQ(capture.Texts(), (QStringList{QStringLiteral("Продолжить?"), QStringLiteral("Ещё раз?")}));
}

// The sink belongs to the application's thread: another thread's messages wait there for its event
// loop, and a question asked there cannot wait for an answer.
TEST(Messages, AnotherThreadsMessagesComeOnTheApplicationsThreadWhenItsLoopRuns) {
  QStringList seen;
  std::vector<QThread*> shownOn;
  const MessageSink previous = SetMessageSink([&](const MessageRequest& request) {
    seen.append(request.text);
    shownOn.push_back(QThread::currentThread());
  });
  // Starts as true so that the false expected below can only come from AskYesNo.
  bool answer = true;
  std::thread other([&answer] {
    ShowMessage(MessageKind::Error, QStringLiteral("Архив повреждён\x01"));
    answer = AskYesNo(QStringLiteral("Продолжить?"));
  });
  // Joining first proves that the question did not block: this thread runs no event loop here, so
  // waiting for an answer would hang both.
  other.join();
  EXPECT_FALSE(answer);
  EXPECT_TRUE(seen.isEmpty());
  // Delivers the queued messages without a full event loop. The sink must still be the lambda at
  // this moment, so it is put back only afterwards.
  QCoreApplication::sendPostedEvents();
  SetMessageSink(previous);
  // Order of sending is kept, and the control character 1 has become U+2401, its picture at 0x2400
  // + 1. The question is still shown, though its caller went on with No.
  EXPECT_EQ(seen, (QStringList{QStringLiteral("Архив повреждён\u2401"), QStringLiteral("Продолжить?")}));
  EXPECT_EQ(shownOn, (std::vector<QThread*>(2, QThread::currentThread())));
}

// The sink never calls the question's callback, and AskYesNo must then return No instead of
// waiting.
TEST(Messages, ASinkThatDoesNotAnswerLeavesNo) {
  QStringList seen;
  const MessageSink previous = SetMessageSink([&](const MessageRequest& r) { seen.append(r.text); });
  EXPECT_FALSE(AskYesNo(QStringLiteral("Продолжить?")));
  SetMessageSink(previous);
  EXPECT_EQ(seen, QStringList{QStringLiteral("Продолжить?")});
}

TEST(Messages, TheAnsweringStderrSinkWritesTheQuestionAndAnswersIt) {
  // Both answers are tried, as a sink that ignored its argument would pass with one of them.
  for (const bool yes : {true, false}) {
    const MessageSink previous = SetMessageSink(StderrSinkAnswering(yes));
    StderrCapture err;
    const bool answer = AskYesNo(QStringLiteral("Продолжить незаконченный тест?"));
    // The output is taken and the old sink put back before the checks, so that a failure is
    // reported with the usual state.
    const QByteArray written = err.Take();
    SetMessageSink(previous);
    EXPECT_EQ(answer, yes);
    EXPECT_EQ(written, QStringLiteral("question: Продолжить незаконченный тест?\n").toUtf8());
  }
}

TEST(Messages, StderrSinkWritesKindAndText) {
  StderrCapture err;
  // The caption "x" is not written: the line holds the kind and the text.
  WriteMessageToStderr(
      MessageRequest{MessageKind::Error, QStringLiteral("Ошибка чтения"), QStringLiteral("x"), {}});
  EXPECT_EQ(err.Take(), QStringLiteral("error: Ошибка чтения\n").toUtf8());
  StderrCapture multiLine;
  // A message stays on one line of output: CR LF counts as one break and gives one " | ", and a
  // lone LF or CR gives one as well.
  WriteMessageToStderr(
      MessageRequest{MessageKind::Error, QStringLiteral("struct_main.txt\r\nа\nб\rв"), {}, {}});
  EXPECT_EQ(multiLine.Take(), QStringLiteral("error: struct_main.txt | а | б | в\n").toUtf8());
}

TEST(Messages, DefaultSinkOnAnOffscreenScreenWritesToStderr) {
  // Nobody could answer a box here: the default must not wait for a click.
  SetMessageSink({});
  StderrCapture err;
  ShowMessage(MessageKind::Warning, QStringLiteral("нет принтера"));
  EXPECT_EQ(err.Take(), QStringLiteral("warning: нет принтера\n").toUtf8());
}

namespace {

// A copy of what the box showed, taken while it was open, since the box is gone when the checks
// run. The buttons are joined with '|', and one with the Yes role is marked "Yes:".
struct ShownBox {
  QString title, text, buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Shows the request as a box, reads the box once it is up and presses the button (its first when none
// is named).
ShownBox ShowAndRead(const MessageRequest& request, QMessageBox::StandardButton press = QMessageBox::NoButton) {
  ShownBox shown;
  QTimer poll;  // looks for the box until it is up, so the test never waits on a box nobody sees
  poll.setInterval(5);
  // Runs inside the event loop of the box. Until a visible QMessageBox turns up it returns and the
  // timer tries again 5 ms later.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QMessageBox* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* candidate = qobject_cast<QMessageBox*>(widget);
          candidate != nullptr && candidate->isVisible())
        box = candidate;
    if (box == nullptr) return;
    // Stopped before the click, so that a further tick cannot read or press again while the box
    // closes.
    poll.stop();
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    QStringList captions;
    for (QAbstractButton* button : box->buttons())
      captions.append(box->standardButton(button) == QMessageBox::Yes ? "Yes:" + button->text()
                                                                      : button->text());
    shown.buttons = captions.join('|');
    // button() gives null when the box lacks the wanted button; the first one is pressed then, so
    // the box closes in any case.
    QAbstractButton* pressed = press == QMessageBox::NoButton ? nullptr : box->button(press);
    (pressed ? pressed : box->buttons().first())->click();
  });
  poll.start();
  // The timer must be running before this call, which comes back only after the button was
  // pressed. The lambda has filled the result by then.
  ShowMessageBox(request);
  return shown;
}

}  // namespace

TEST(Messages, TheBoxShowsKindCaptionAndText) {
  const ShownBox error = ShowAndRead(MessageRequest{MessageKind::Error, "Ошибка", "Pupilbench", {}});
  EXPECT_EQ(error.title, QStringLiteral("Pupilbench"));
  EXPECT_EQ(error.text, QStringLiteral("Ошибка"));
  EXPECT_EQ(error.icon, QMessageBox::Critical);
  // No separator in the joined captions means a single button.
  EXPECT_EQ(error.buttons.count('|'), 0);
  EXPECT_FALSE(error.buttons.startsWith("Yes:"));
  EXPECT_EQ(ShowAndRead(MessageRequest{MessageKind::Warning, "w", {}, {}}).icon, QMessageBox::Warning);
  EXPECT_EQ(ShowAndRead(MessageRequest{MessageKind::Information, "i", {}, {}}).icon,
            QMessageBox::Information);
  const ShownBox plain = ShowAndRead(MessageRequest{MessageKind::Plain, "p", {}, {}});
  EXPECT_EQ(plain.icon, QMessageBox::NoIcon);
  // An empty caption is replaced by the application's name.
  EXPECT_EQ(plain.title, QCoreApplication::applicationName());
}

TEST(Messages, TheBoxHasOneYesButtonWithTheGivenText) {
  // The button shows the file name from the request but has the Yes role, and no second button
  // stands beside it.
  const ShownBox box =
      ShowAndRead(MessageRequest{MessageKind::Error, "struct_main.txt\r\nнет ключа", {}, "struct_main.txt"});
  EXPECT_EQ(box.buttons, QStringLiteral("Yes:struct_main.txt"));
}

// Nobody answers an unattended run: a dialog shown modally is reported, seen by the observer and
// closed unanswered, and the rule ends with the run.
TEST(UnattendedRun, AModalDialogIsReportedSeenAndClosedUnanswered) {
  // Declared before the run starts, so that the report about the closed dialog lands here and not
  // on stderr.
  const MessageCapture messages;
  QStringList seen;
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Сохранить"));
  // Only a broken rule gets this far: the test must not wait for the dialog.
  QTimer::singleShot(5000, &dialog, [&dialog] {
    ADD_FAILURE() << "the dialog was waited for";
    dialog.reject();
  });
  {
    // The block sets how long the rule holds; the observer is put back before the run ends.
    const UnattendedRun run;
    ModalWindowObserver previous =
        SetModalWindowObserver([&seen](QWidget& window) { seen.append(window.windowTitle()); });
    EXPECT_TRUE(Unattended());
    // exec returns by itself, with Rejected, the same result as when a user cancels.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    SetModalWindowObserver(std::move(previous));
  }
  // The end of the block alone has switched the rule off.
  EXPECT_FALSE(Unattended());
  // The title could be read, so the observer was called once, with the dialog itself.
  EXPECT_EQ(seen, QStringList{QStringLiteral("Сохранить")});
  EXPECT_EQ(messages.Texts(),
            QStringList{QStringLiteral("Окно «Сохранить» закрыто без ответа: программа работает без пользователя")});
}

// A text from content may hold a NUL: it is shown whole, the NUL and other controls as their
// pictures, while tabs and line breaks stay.
TEST(Messages, ControlCharactersShowAsPicturesAndNothingIsCutOff) {
  const QString text = QStringLiteral("до") + QChar(0) + QStringLiteral("после\x07\tстрока\r\nещё");
  const QString shown = QStringLiteral("до␀после␇\tстрока\r\nещё");
  {
    // The capture needs its own block: on its end it restores the sink it found, which would undo
    // the default set below if it lived longer.
    const MessageCapture capture;
    ShowMessage(MessageKind::Error, text, QStringLiteral("за") + QChar(0) + QStringLiteral("головок"));
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].text, shown);
    EXPECT_EQ(capture.Messages()[0].caption, QStringLiteral("за␀головок"));
  }
  SetMessageSink({});
  StderrCapture err;
  ShowMessage(MessageKind::Error, text);
  // The pictures are already in the text when the sink gets it; the sink then joins the lines, and
  // the tab stays.
  EXPECT_EQ(err.Take(), QStringLiteral("error: до␀после␇\tстрока | ещё\n").toUtf8());
}

TEST(Messages, AQuestionBoxHasYesAndNoAndAnswersWithThePressedOne) {
  for (const QMessageBox::StandardButton press : {QMessageBox::Yes, QMessageBox::No}) {
    // Optional, so that an answer of No differs from a callback that was never called.
    std::optional<bool> answer;
    MessageRequest question{MessageKind::Question, "Продолжить?", {}, {}, [&](bool yes) { answer = yes; }};
    const ShownBox box = ShowAndRead(question, press);
    EXPECT_EQ(box.icon, QMessageBox::Question);
    // One separator means two buttons.
    EXPECT_EQ(box.buttons.count('|'), 1) << box.buttons.toStdString();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, press == QMessageBox::Yes);
  }
}
