// The scheme's worker thread: answers computed there, delivered on the user-interface thread, and
// the pack opened and closed meanwhile.
#include <QBuffer>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <atomic>
#include <mutex>
#include <set>

#include "HtmlFixture.h"
#include "html/PackScheme.h"
#include "html/PackUrl.h"
#include "html/SchemeWorker.h"

namespace {

// A device that counts the ones alive, so that a test sees each freed.
class TCountedBuffer : public QBuffer {
 public:
  explicit TCountedBuffer(const QByteArray& bytes) {
    ++made;
    ++alive;
    setData(bytes);
    open(QIODevice::ReadOnly);
  }
  ~TCountedBuffer() override { --alive; }
  static inline std::atomic<int> made{0};
  static inline std::atomic<int> alive{0};
};

QUrl NumberedUrl(int number) { return QUrl(QStringLiteral("pack://course/%1.htm").arg(number)); }

// What the worker saw, read on the user-interface thread once the answers are in.
struct RAnswerThreads {
  std::mutex mutex;
  std::set<QThread*> threads;
};

class SchemeWorkerTest : public HtmlFixture {
 protected:
  std::vector<RSchemeAnswered> delivered_;
  std::vector<QThread*> deliveredOn_;

  TSchemeWorker::DeliverFunction Collect() {
    return [this](RSchemeAnswered& answered) {
      deliveredOn_.push_back(QThread::currentThread());
      delivered_.push_back(std::move(answered));
    };
  }
};

TEST_F(SchemeWorkerTest, AnswersAreComputedOffThisThreadAndDeliveredHereInTheirOrder) {
  constexpr int kRequests = 40;
  RAnswerThreads answeredOn;
  {
    const auto answer = [&answeredOn](const QUrl& url) {
      {
        const std::lock_guard lock(answeredOn.mutex);
        answeredOn.threads.insert(QThread::currentThread());
      }
      return RPackAnswer{std::make_unique<TCountedBuffer>(url.path().toUtf8()), "text/plain"};
    };
    TSchemeWorker worker(answer, Collect(), nullptr);
    for (int i = 0; i < kRequests; ++i) worker.Post(std::make_shared<RSchemeJob>(), NumberedUrl(i));
    EXPECT_TRUE(delivered_.empty());  // nothing comes back but through the event loop
    ASSERT_TRUE(WaitFor([&] { return delivered_.size() == kRequests; }));
  }
  const std::lock_guard lock(answeredOn.mutex);
  ASSERT_EQ(answeredOn.threads.size(), 1u);
  EXPECT_NE(*answeredOn.threads.begin(), QThread::currentThread());
  for (int i = 0; i < kRequests; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(deliveredOn_[i], QThread::currentThread());
    EXPECT_EQ(delivered_[i].url, NumberedUrl(i));
    ASSERT_NE(delivered_[i].answer.device, nullptr);
    EXPECT_EQ(delivered_[i].answer.device->readAll(), NumberedUrl(i).path().toUtf8());
    EXPECT_GE(delivered_[i].answerNanoseconds, 0);
  }
}

// A rouse wakes the worker with nothing to answer; requests posted around it are all answered.
TEST_F(SchemeWorkerTest, RousingTheWorkerBetweenRequestsLosesNone) {
  constexpr int kRequests = 60;
  TSchemeWorker worker([](const QUrl&) { return RPackAnswer{}; }, Collect(), nullptr);
  worker.Rouse();
  for (int i = 0; i < kRequests; ++i) {
    if (i % 20 == 0) QThread::msleep(30);  // long enough for the worker to fall asleep
    worker.Rouse();
    worker.Post(std::make_shared<RSchemeJob>(), NumberedUrl(i));
  }
  ASSERT_TRUE(WaitFor([&] { return delivered_.size() == kRequests; }));
  for (int i = 0; i < kRequests; ++i) EXPECT_EQ(delivered_[i].url, NumberedUrl(i));
}

// The engine frees a device with deleteLater when its job goes: that is run by the event loop of the
// device's thread, which must be this one, since the worker runs none.
TEST_F(SchemeWorkerTest, ADeliveredDeviceIsFreedByTheEventLoopOfThisThread) {
  TSchemeWorker worker([](const QUrl&) { return RPackAnswer{std::make_unique<TCountedBuffer>("x"), "text/plain"}; },
                       Collect(), nullptr);
  worker.Post(std::make_shared<RSchemeJob>(), NumberedUrl(1));
  ASSERT_TRUE(WaitFor([&] { return delivered_.size() == 1; }));
  QPointer<QIODevice> device = delivered_.front().answer.device.release();
  EXPECT_EQ(device->thread(), QThread::currentThread());
  device->deleteLater();
  EXPECT_TRUE(WaitFor([&] { return device.isNull(); }));
  EXPECT_EQ(TCountedBuffer::alive, 0);
}

TEST_F(SchemeWorkerTest, AWorkerDestroyedWithRequestsWaitingDropsThemAndFreesTheirDevices) {
  std::atomic<int> answered{0};
  {
    TSchemeWorker worker(
        [&answered](const QUrl&) {
          ++answered;
          QThread::usleep(200);
          return RPackAnswer{std::make_unique<TCountedBuffer>("x"), "text/plain"};
        },
        Collect(), nullptr);
    for (int i = 0; i < 200; ++i) worker.Post(std::make_shared<RSchemeJob>(), NumberedUrl(i));
    // Without the event loop, so that nothing is delivered before the worker goes.
    while (answered < 3) QThread::usleep(100);
  }
  RunEvents(20);  // a delivery left behind would come now
  EXPECT_LT(answered, 200);
  EXPECT_EQ(delivered_.size(), 0u);
  EXPECT_EQ(TCountedBuffer::alive, 0);
}

// Two packs hold the same name with other bytes; the worker reads it while this thread keeps opening
// one, the other and none. Every answer is one pack's whole file, or none while none is open.
TEST_F(SchemeWorkerTest, ThePackOpenedAndClosedWhileTheWorkerAnswersGivesWholeFilesOfOneOrNone) {
  const QByteArray first(20000, 'a');
  const QByteArray second(30000, 'b');
  const QString firstPack = Write("interface.dat", BuildPack({{"content\\ch.htm", first}}));
  const QString secondPack = Write("other.dat", BuildPack({{"content\\ch.htm", second, kPackFlagScrambled}}));
  const QUrl url = PackUrlOfName(QStringLiteral("content\\ch.htm"));
  constexpr int kRounds = 300;
  // Read as they come: a device holds its pack's mapping, and only so many may be mapped at once.
  std::vector<std::optional<QByteArray>> served;
  const auto readServed = [&served](RSchemeAnswered& answered) {
    const RPackAnswer& answer = answered.answer;
    EXPECT_TRUE(!answer.device || answer.contentType.startsWith("text/html")) << answer.contentType.data();
    served.push_back(answer.device ? std::optional(answer.device->readAll()) : std::nullopt);
  };
  {
    TSchemeWorker worker(AnswerPackFileRequest, readServed, nullptr);
    for (int round = 0; round < kRounds; ++round) {
      worker.Post(std::make_shared<RSchemeJob>(), url);
      switch (round % 3) {
        case 0:
          ASSERT_TRUE(OpenPack(firstPack));
          break;
        case 1:
          ASSERT_TRUE(OpenPack(secondPack));
          break;
        default:
          ClosePack();
      }
      if (round % 20 == 0) RunEvents(1);
    }
    ASSERT_TRUE(WaitFor([&] { return served.size() == kRounds; }));
  }
  int whole = 0;
  for (const std::optional<QByteArray>& bytes : served) {
    if (!bytes) continue;
    EXPECT_TRUE(*bytes == first || *bytes == second) << bytes->size();
    ++whole;
  }
  EXPECT_GT(whole, 0);
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('\n').toStdString();
}

// A page of a profile of its own, whose pack scheme leaves every answer to the worker.
class SchemeHandlerTest : public HtmlFixture {
 protected:
  void Install(SchemeAnswerFunction workerAnswer) {
    InstallSchemeHandler(
        profile_, kPackScheme, [](const QUrl&) { return std::optional<RPackAnswer>(); }, std::move(workerAnswer));
    page_ = std::make_unique<QWebEnginePage>(&profile_);
  }
  void StartLoad(const QString& name) {
    loaded_ = false;
    QObject::connect(page_.get(), &QWebEnginePage::loadFinished, [this] { loaded_ = true; });
    page_->load(PackUrlOfName(name));
  }
  void Load(const QString& name) {
    StartLoad(name);
    ASSERT_TRUE(WaitFor([this] { return loaded_; }, 20000));
  }

  // What a worker answer of a test reads: they outlive the profile, whose worker may answer till it goes.
  std::atomic<bool> pictureAsked_{false};
  std::atomic<bool> answerPicture_{false};
  QWebEngineProfile profile_;  // off the record
  std::unique_ptr<QWebEnginePage> page_;  // goes before its profile
  bool loaded_ = false;
};

TEST_F(SchemeHandlerTest, TheUserInterfaceThreadsTimeLeavesOutTheAnswerTheWorkerComputes) {
  constexpr int kAnswerMs = 100;
  MakePack({{"content\\pic.htm", "<html><body><img src=\"a.png\"></body></html>"},
            {"content\\a.png", PictureBytes("PNG", 4, 3)}});
  Install([](const QUrl& url) {
    QThread::msleep(kAnswerMs);
    return AnswerPackFileRequest(url);
  });
  ResetSchemeTimes();
  Load("content\\pic.htm");
  const std::optional<QVariant> width = RunScriptAndWait(*page_, "document.images[0].naturalWidth", 10000);
  EXPECT_EQ(width.value_or(0).toInt(), 4);
  const RSchemeTimes whole = SchemeTimes(SchemeTimePart::Whole);
  const RSchemeTimes answer = SchemeTimes(SchemeTimePart::Answer);
  EXPECT_EQ(whole.requests, 2);
  EXPECT_EQ(answer.requests, 2);
  EXPECT_GE(answer.minNanoseconds, kAnswerMs * 1'000'000);
  EXPECT_LT(whole.maxNanoseconds, kAnswerMs * 1'000'000);
}

// The engine destroys the job of a request whose page goes, whenever that happens; the answer that
// comes after it must touch nothing of it, and its device is freed all the same.
TEST_F(SchemeHandlerTest, ARequestDroppedWhileTheWorkerAnswersItTakesNothingAndItsDeviceIsFreed) {
  MakePack({{"content\\pic.htm", "<html><body><img src=\"a.png\"></body></html>"}});
  Install([this](const QUrl& url) {
    if (!url.path().endsWith(QLatin1String(".png"))) return AnswerPackFileRequest(url);
    pictureAsked_ = true;
    for (int waited = 0; !answerPicture_ && waited < 10000; ++waited) QThread::msleep(1);
    return RPackAnswer{std::make_unique<TCountedBuffer>(PictureBytes("PNG", 4, 3)), "image/png"};
  });
  StartLoad("content\\pic.htm");
  ASSERT_TRUE(WaitFor([&] { return pictureAsked_.load(); }, 20000));
  page_.reset();
  RunEvents(200);  // the dropped request's job goes meanwhile
  const int made = TCountedBuffer::made;
  answerPicture_ = true;
  EXPECT_TRUE(WaitFor([made] { return TCountedBuffer::made == made + 1 && TCountedBuffer::alive == 0; }));
  EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('\n').toStdString();
}

}  // namespace
