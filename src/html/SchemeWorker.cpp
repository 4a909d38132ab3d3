#include "html/SchemeWorker.h"

#include <QElapsedTimer>
#include <QThread>
#include <utility>

TSchemeWorker::TSchemeWorker(SchemeAnswerFunction answer, DeliverFunction deliver, QObject* parent)
    : QObject(parent),
      home_(thread()),
      answer_(std::move(answer)),
      deliver_(std::move(deliver)),
      thread_([this] { Run(); }) {}

TSchemeWorker::~TSchemeWorker() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  requestCame_.notify_one();
  thread_.join();
  // The waiting requests and answers go here, on the user-interface thread.
}

void TSchemeWorker::Post(std::shared_ptr<RSchemeJob> job, const QUrl& url) {
  {
    const std::lock_guard lock(mutex_);
    requests_.push_back({std::move(job), url});
  }
  requestCame_.notify_one();
}

void TSchemeWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    requestCame_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
    if (stopping_) return;
    RRequest request = std::move(requests_.front());
    requests_.pop_front();
    lock.unlock();
    Answer(request);
    lock.lock();
  }
}

void TSchemeWorker::Answer(RRequest& request) {
  RSchemeAnswered answered;
  answered.job = std::move(request.job);
  answered.url = std::move(request.url);
  QElapsedTimer answering;
  answering.start();
  answered.answer = answer_(answered.url);
  answered.answerNanoseconds = answering.nsecsElapsed();
  // Made here, the device would belong to this thread, which runs no event loop: the deleteLater that
  // frees it with its job would never come.
  if (answered.answer.device) answered.answer.device->moveToThread(home_);
  bool firstWaiting = false;
  {
    const std::lock_guard lock(mutex_);
    firstWaiting = answered_.empty();
    answered_.push_back(std::move(answered));
  }
  // One call empties the mailbox; it is dropped with this object if that goes first.
  if (firstWaiting) QMetaObject::invokeMethod(this, &TSchemeWorker::DeliverWaiting, Qt::QueuedConnection);
}

void TSchemeWorker::DeliverWaiting() {
  std::deque<RSchemeAnswered> waiting;
  {
    const std::lock_guard lock(mutex_);
    waiting.swap(answered_);
  }
  for (RSchemeAnswered& answered : waiting) deliver_(answered);
}
