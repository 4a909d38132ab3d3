#include "html/SchemeWorker.h"

#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Waking a thread that sleeps costs the waker a system call of 12 to 30 us on a virtual machine, more
// than the rest of a request's time on the user-interface thread. The requests of a page come in bursts
// with gaps of up to milliseconds: after an answer, or when roused, the worker spins awhile, then naps
// in short steps (a request then waits a nap at most, and nobody has to wake it), and only then sleeps.
constexpr std::chrono::microseconds kSpinAfterAnswer{250};
constexpr std::chrono::microseconds kNap{100};
constexpr std::chrono::milliseconds kNapAfterAnswer{20};

void PauseBriefly() {
#if defined(__x86_64__)
  _mm_pause();
#endif
}

}  // namespace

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
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    requests_.push_back({std::move(job), url});
    waitingRequests_.store(requests_.size(), std::memory_order_relaxed);
    wake = asleep_;
  }
  if (wake) requestCame_.notify_one();
}

void TSchemeWorker::Rouse() {
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    roused_ = true;
    wake = asleep_;
  }
  if (wake) requestCame_.notify_one();
}

void TSchemeWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (requests_.empty()) {
      lock.unlock();
      LookForRequestsAwhile();
      lock.lock();
    }
    asleep_ = true;
    requestCame_.wait(lock, [this] { return stopping_ || roused_ || !requests_.empty(); });
    asleep_ = false;
    roused_ = false;
    if (stopping_) return;
    if (requests_.empty()) continue;
    RRequest request = std::move(requests_.front());
    requests_.pop_front();
    waitingRequests_.store(requests_.size(), std::memory_order_relaxed);
    lock.unlock();
    Answer(request);
    lock.lock();
  }
}

void TSchemeWorker::LookForRequestsAwhile() const {
  const auto start = std::chrono::steady_clock::now();
  while (waitingRequests_.load(std::memory_order_relaxed) == 0 && !stopping_) {
    const auto awake = std::chrono::steady_clock::now() - start;
    if (awake >= kNapAfterAnswer) return;
    if (awake < kSpinAfterAnswer)
      PauseBriefly();
    else
      std::this_thread::sleep_for(kNap);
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
