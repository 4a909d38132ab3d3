#pragma once
// Every message box of the program goes through here, so tests and unattended runs capture them.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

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
