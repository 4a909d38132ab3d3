#include "platform/Messages.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <cstdio>

namespace platform {
namespace {

MessageSink& CurrentSink() {
  static MessageSink sink;  // empty: the default
  return sink;
}

// Only a widget application on its own thread with a real screen can show a box that someone
// answers; an offscreen or minimal platform would wait for a click forever.
bool CanShowMessageBox() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr || QThread::currentThread() != app->thread()) return false;
  const QString platformName = QGuiApplication::platformName();
  return platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
}

}  // namespace

void ShowMessageBox(const MessageRequest& request) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (request.kind) {
    case MessageKind::Information:
      icon = QMessageBox::Information;
      break;
    case MessageKind::Warning:
      icon = QMessageBox::Warning;
      break;
    case MessageKind::Error:
      icon = QMessageBox::Critical;
      break;
    case MessageKind::Question:
      icon = QMessageBox::Question;
      break;
    case MessageKind::Plain:
      break;
  }
  const QString caption = request.caption.isEmpty() ? QCoreApplication::applicationName() : request.caption;
  QMessageBox box(icon, caption, request.text, QMessageBox::NoButton);
  if (request.kind == MessageKind::Question) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    const bool yes = box.exec() == QMessageBox::Yes;
    if (request.answer) request.answer(yes);
    return;
  }
  if (request.yesButtonText.isEmpty()) {
    box.setStandardButtons(QMessageBox::Ok);
  } else {
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    yes->setText(request.yesButtonText);
    box.setDefaultButton(yes);
  }
  box.exec();
}

namespace {

void DefaultSink(const MessageRequest& request) {
  if (CanShowMessageBox())
    ShowMessageBox(request);
  else
    WriteMessageToStderr(request);
}

}  // namespace

void ShowMessage(const MessageRequest& request) {
  // A copy: the sink may replace itself while it runs.
  const MessageSink sink = CurrentSink();
  if (sink)
    sink(request);
  else
    DefaultSink(request);
}

void ShowMessage(MessageKind kind, const QString& text, const QString& caption) {
  MessageRequest request;
  request.kind = kind;
  request.text = text;
  request.caption = caption;
  ShowMessage(request);
}

bool AskYesNo(const QString& text, const QString& caption) {
  bool yes = false;
  MessageRequest request;
  request.kind = MessageKind::Question;
  request.text = text;
  request.caption = caption;
  request.answer = [&yes](bool answer) { yes = answer; };
  ShowMessage(request);
  return yes;
}

MessageSink SetMessageSink(MessageSink sink) {
  MessageSink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

const char* MessageKindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information:
      return "information";
    case MessageKind::Warning:
      return "warning";
    case MessageKind::Error:
      return "error";
    case MessageKind::Question:
      return "question";
    case MessageKind::Plain:
      break;
  }
  return "message";
}

void WriteMessageToStderr(const MessageRequest& request) {
  // One line per message, so a log can be read a message a line.
  QString text = request.text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" | "))
      .replace(u'\n', QStringLiteral(" | "))
      .replace(u'\r', QStringLiteral(" | "));
  const QByteArray line = QByteArray(MessageKindName(request.kind)) + ": " + text.toUtf8() + '\n';
  std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
  std::fflush(stderr);
}

MessageSink StderrSinkAnswering(bool yes) {
  return [yes](const MessageRequest& request) {
    WriteMessageToStderr(request);
    if (request.answer) request.answer(yes);
  };
}

MessageCapture::MessageCapture() {
  previous_ = SetMessageSink([this](const MessageRequest& request) {
    messages_.push_back(request);
    // What the question answers to outlives neither the question nor this capture.
    messages_.back().answer = nullptr;
    if (request.answer) request.answer(answerYes_);
  });
}

MessageCapture::~MessageCapture() { SetMessageSink(std::move(previous_)); }

QStringList MessageCapture::Texts() const {
  QStringList texts;
  texts.reserve(static_cast<qsizetype>(messages_.size()));
  for (const MessageRequest& m : messages_) texts.append(m.text);
  return texts;
}

}  // namespace platform
