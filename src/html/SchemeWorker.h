#pragma once
// TSchemeWorker: one kept thread that computes the answers of scheme requests away from the
// user-interface thread, in the order they come, and hands each back to the user-interface thread.
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "html/SchemeAnswer.h"

class QThread;
class QWebEngineUrlRequestJob;

// What the user-interface thread keeps of a request while the worker answers it; the worker only
// carries it back, never reads it. The engine may destroy the job meanwhile (on the user-interface
// thread), which the pointer then says.
struct RSchemeJob {
  QPointer<QWebEngineUrlRequestJob> job;
  qint64 handOffNanoseconds = 0;  // the user-interface thread's slice that handed the request on
  qint64 handOffCpuNanoseconds = 0;
};

struct RSchemeAnswered {
  std::shared_ptr<RSchemeJob> job;
  QUrl url;
  RPackAnswer answer;  // its device belongs to the user-interface thread
  qint64 answerNanoseconds = 0;
};

class TSchemeWorker : public QObject {
 public:
  using DeliverFunction = std::function<void(RSchemeAnswered& answered)>;
  // answer runs on the worker; deliver on the thread of the parent, which is the user-interface thread.
  TSchemeWorker(SchemeAnswerFunction answer, DeliverFunction deliver, QObject* parent);
  // Requests not yet answered are dropped with the answers not yet delivered (their devices freed);
  // the one being answered is finished first.
  ~TSchemeWorker() override;
  TSchemeWorker(const TSchemeWorker&) = delete;
  TSchemeWorker& operator=(const TSchemeWorker&) = delete;

  void Post(std::shared_ptr<RSchemeJob> job, const QUrl& url);
  // Requests are coming: a sleeping worker is woken now, so that the first of them need not wake it.
  void Rouse();

 private:
  struct RRequest {
    std::shared_ptr<RSchemeJob> job;
    QUrl url;
  };
  void Run();
  // Returns when a request waits, when the worker stops, or after a while without either.
  void LookForRequestsAwhile() const;
  void Answer(RRequest& request);
  // Every answer waiting, delivered on the user-interface thread.
  void DeliverWaiting();

  QThread* const home_;  // the user-interface thread
  SchemeAnswerFunction answer_;
  DeliverFunction deliver_;
  std::mutex mutex_;  // guards the fields below it
  std::condition_variable requestCame_;
  std::deque<RRequest> requests_;
  std::deque<RSchemeAnswered> answered_;
  std::atomic<bool> stopping_{false};  // set under the lock, looked at without it too
  bool asleep_ = false;                // the worker waits for requestCame_
  bool roused_ = false;
  std::atomic<size_t> waitingRequests_{0};  // requests_.size(), for a look without the lock
  std::thread thread_;  // last: it starts once everything it uses is there
};
