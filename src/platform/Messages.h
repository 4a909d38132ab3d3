#pragma once
// Every message box of the program goes through here, so tests and unattended runs capture them.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

enum class MessageKind { Information, Warning, Error, Plain };

struct MessageRequest {
  MessageKind kind = MessageKind::Plain;
  QString text;
  QString caption;
  QString yesButtonText;  // non-empty: the box has one Yes button with this text
};

using MessageSink = std::function<void(const MessageRequest&)>;

void ShowMessage(const MessageRequest& request);
void ShowMessage(MessageKind kind, const QString& text, const QString& caption = {});

// Replaces where messages go; returns the previous sink. An empty sink restores the default:
// a message box when a widget application runs, else a line on standard error.
MessageSink SetMessageSink(MessageSink sink);
// The default sink's message box, shown now and waited for (needs a QApplication): the kind's icon,
// the caption (the application name when empty), an OK button or the one Yes button of yesButtonText.
void ShowMessageBox(const MessageRequest& request);
// The sink for unattended runs: "kind: text" on standard error.
void WriteMessageToStderr(const MessageRequest& request);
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

 private:
  std::vector<MessageRequest> messages_;
  MessageSink previous_;
};

}  // namespace platform
