#pragma once
// Every message box of the program goes through here, so tests and unattended runs capture them.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace platform {

enum class MessageKind { Information, Warning, Error, Plain, Question };

struct MessageRequest {
  MessageKind kind = MessageKind::Plain;
  QString text;
  QString caption;
  QString yesButtonText;  // non-empty: the box has one Yes button with this text
  // A question (kind Question) is answered through this, true for Yes; a sink that does not answer
  // leaves No, so an unattended run never waits for someone to answer.
  std::function<void(bool yes)> answer = nullptr;
};

using MessageSink = std::function<void(const MessageRequest&)>;

// Shows the text as it stands: control characters other than tab and line breaks become their
// visible pictures (U+2400 and on), so that a NUL from content does not end the text there. Called on
// another thread than the application's, it returns at once and the message is shown on the
// application's thread when its event loop comes to it (a question is answered No there and then).
void ShowMessage(const MessageRequest& request);
void ShowMessage(MessageKind kind, const QString& text, const QString& caption = {});
// A question with the buttons Yes and No, through the sink like every message; true for Yes.
bool AskYesNo(const QString& text, const QString& caption = {});

// Replaces where messages go; returns the previous sink. An empty sink restores the default:
// a message box when a widget application runs, else a line on standard error.
MessageSink SetMessageSink(MessageSink sink);
// The default sink's message box, shown now and waited for (needs a QApplication): the kind's icon,
// the caption (the application name when empty), an OK button or the one Yes button of yesButtonText;
// a question has the buttons Yes and No.
void ShowMessageBox(const MessageRequest& request);
// The sink for unattended runs: "kind: text" on standard error.
void WriteMessageToStderr(const MessageRequest& request);
// The same, with every question answered as given.
MessageSink StderrSinkAnswering(bool yes);
const char* MessageKindName(MessageKind kind);
// The text with control characters other than tab and line breaks as their visible pictures.
QString WithVisibleControls(const QString& text);

// An unattended run (--screenshot, --first-paint, --dump-objects, --check): nobody is there to answer
// a window, so while one lives every message is a line on standard error and a modal window is
// reported and closed instead of waited for. Begin it once the application exists.
class UnattendedRun {
 public:
  UnattendedRun();
  ~UnattendedRun();
  UnattendedRun(const UnattendedRun&) = delete;
  UnattendedRun& operator=(const UnattendedRun&) = delete;
};
bool Unattended();

// Sees each modal window an unattended run closes, before it closes. Returns the previous one.
using ModalWindowObserver = std::function<void(QWidget& window)>;
ModalWindowObserver SetModalWindowObserver(ModalWindowObserver observer);
// Says that an unattended run closes this modal window unanswered, and shows it to the observer.
void ReportModalWindowClosed(QWidget& window);

// Collects the messages shown while it lives.
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  const std::vector<MessageRequest>& Messages() const { return messages_; }
  QStringList Texts() const;
  void Clear() { messages_.clear(); }
  // How the questions shown from now on are answered; No until set.
  void AnswerQuestions(bool yes) { answerYes_ = yes; }

 private:
  std::vector<MessageRequest> messages_;
  bool answerYes_ = false;
  MessageSink previous_;
};

}  // namespace platform
