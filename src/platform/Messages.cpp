#include "platform/Messages.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <memory>

#include <cstdio>
#include <utility>

namespace platform {
namespace {

MessageSink& CurrentSink() {
  static MessageSink sink;  // empty: the default
  return sink;
}

int& UnattendedDepth() {
  static int depth = 0;
  return depth;
}

ModalWindowObserver& CurrentModalObserver() {
  static ModalWindowObserver observer;
  return observer;
}

// Closes every modal window of an unattended run as it is shown. The close is queued: a dialog
// that exec shows has no event loop to leave until exec starts it.
class ModalWindowCloser : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = event->type() == QEvent::Show ? qobject_cast<QWidget*>(watched) : nullptr;
    if (window && window->isWindow() && window->isModal()) {
      ReportModalWindowClosed(*window);
      QMetaObject::invokeMethod(
          window,
          [window] {
            if (auto* dialog = qobject_cast<QDialog*>(window))
              dialog->reject();
            else
              window->close();
          },
          Qt::QueuedConnection);
    }
    return false;
  }
};

std::unique_ptr<ModalWindowCloser>& Closer() {
  static std::unique_ptr<ModalWindowCloser> closer;
  return closer;
}

// Only a widget application on its own thread with a real screen can show a box that someone
// answers; an offscreen or minimal platform would wait for a click forever, and nobody answers
// an unattended run.
bool CanShowMessageBox() {
  if (Unattended()) return false;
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

// The sink, its boxes and captures belong to the application's thread: a message of another thread
// waits there for that thread's event loop. Its asker has gone on meanwhile, so a question gets No.
bool PostedToApplicationThread(const MessageRequest& request) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() == app->thread()) return false;
  MessageRequest posted = request;
  posted.answer = nullptr;
  QMetaObject::invokeMethod(app, [posted] { ShowMessage(posted); }, Qt::QueuedConnection);
  return true;
}

}  // namespace

QString WithVisibleControls(const QString& text) {
  QString visible = text;
  for (QChar& c : visible)
    if (c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n') c = QChar(0x2400 + c.unicode());
  return visible;
}

void ShowMessage(const MessageRequest& request) {
  if (PostedToApplicationThread(request)) return;
  MessageRequest shown = request;
  shown.text = WithVisibleControls(request.text);
  shown.caption = WithVisibleControls(request.caption);
  // A copy: the sink may replace itself while it runs.
  const MessageSink sink = CurrentSink();
  if (sink)
    sink(shown);
  else
    DefaultSink(shown);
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

UnattendedRun::UnattendedRun() {
  if (UnattendedDepth()++ > 0 || !QCoreApplication::instance()) return;
  Closer() = std::make_unique<ModalWindowCloser>();
  QCoreApplication::instance()->installEventFilter(Closer().get());
}

UnattendedRun::~UnattendedRun() {
  if (--UnattendedDepth() == 0) Closer().reset();
}

bool Unattended() { return UnattendedDepth() > 0; }

ModalWindowObserver SetModalWindowObserver(ModalWindowObserver observer) {
  return std::exchange(CurrentModalObserver(), std::move(observer));
}

void ReportModalWindowClosed(QWidget& window) {
  const QString name = window.windowTitle().isEmpty() ? window.objectName() : window.windowTitle();
  ShowMessage(MessageKind::Warning,
              QStringLiteral("Окно «%1» закрыто без ответа: программа работает без пользователя").arg(name));
  // A copy: the observer may replace itself.
  if (const ModalWindowObserver observer = CurrentModalObserver()) observer(window);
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
