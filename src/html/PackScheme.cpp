#include "html/PackScheme.h"

#include <time.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrlQuery>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <algorithm>
#include <vector>

#include "html/KeptItems.h"
#include "html/PackUrl.h"
#include "html/SchemeWorker.h"
#include "pack/PackDevice.h"
#include "platform/LogicalNames.h"
#include "util/uUtils.h"

namespace {

const QString kPageQueryKey = QStringLiteral("pupilbench-page");
constexpr size_t kKeptPages = 16;

TKeptItems<QByteArray>& GeneratedPages() {
  static TKeptItems<QByteArray> pages(kKeptPages);
  return pages;
}

struct RTimedRequests {
  RSchemeTimes times;
  std::vector<qint64> kept;  // at most kTimedRequestsKept
};

constexpr int kTimedParts = 2;

RTimedRequests& TimedRequests(SchemeTimePart part) {
  static RTimedRequests timed[kTimedParts];
  return timed[static_cast<int>(part)];
}

qint64 ThreadCpuNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Wall and CPU time of the user-interface thread since it was made.
class TThreadStopwatch {
 public:
  TThreadStopwatch() : cpuStart_(ThreadCpuNanoseconds()) { wall_.start(); }
  qint64 WallNanoseconds() const { return wall_.nsecsElapsed(); }
  qint64 CpuNanoseconds() const { return ThreadCpuNanoseconds() - cpuStart_; }

 private:
  qint64 cpuStart_;
  QElapsedTimer wall_;
};

void CountRequest(SchemeTimePart part, qint64 spent, qint64 cpuSpent, const QUrl& url) {
  RTimedRequests& timed = TimedRequests(part);
  RSchemeTimes& times = timed.times;
  if (times.requests == 0 || spent < times.minNanoseconds) times.minNanoseconds = spent;
  if (spent > times.maxNanoseconds) {
    times.maxNanoseconds = spent;
    times.slowestUrl = url;
  }
  ++times.requests;
  times.totalNanoseconds += spent;
  if (spent > kSlowRequestNanoseconds) {
    ++times.slowRequests;
    times.slowNanoseconds += spent;
    times.slowCpuNanoseconds += cpuSpent;
  }
  if (timed.kept.size() < kTimedRequestsKept) timed.kept.push_back(spent);
}

void CountAnswered(const QUrl& url, qint64 uiSpent, qint64 uiCpuSpent, qint64 answerSpent) {
  CountRequest(SchemeTimePart::Whole, uiSpent, uiCpuSpent, url);
  CountRequest(SchemeTimePart::Answer, answerSpent, 0, url);
}

void AppendChromiumFlag(QByteArray& flags, const QByteArray& flag) {
  if (flags.split(' ').contains(flag)) return;
  if (!flags.isEmpty()) flags += ' ';
  flags += flag;
}

bool IsAscii(QByteArrayView bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<uchar>(c) < 0x80; });
}

std::unique_ptr<QIODevice> BufferOf(const QByteArray& bytes) {
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  return buffer;
}

// The page a generated URL names; nullopt for any other URL.
std::optional<RPackAnswer> AnswerGeneratedPage(const QUrl& url) {
  if (!url.hasQuery() || !IsPackUrl(url)) return std::nullopt;
  const QString key = QUrlQuery(url).queryItemValue(kPageQueryKey);
  if (key.isEmpty()) return std::nullopt;
  if (const QByteArray* page = GeneratedPages().Find(key.toInt()))
    return RPackAnswer{BufferOf(*page), "text/html;charset=utf-8"};
  return RPackAnswer{};
}

// The first bytes of a served file without reading the device: an entry of the pack gives them in
// place; the buffer is the thread's own, reused by the next call.
QByteArrayView FirstBytesOf(QIODevice& device, qint64 count) {
  thread_local QByteArray buffer;
  if (const auto* entry = dynamic_cast<const TPackEntryDevice*>(&device)) return entry->FirstBytes(count, buffer);
  buffer = device.peek(count);
  return buffer;
}

QByteArray ContentTypeOfServed(const QString& name, ServedKind kind, QIODevice& device) {
  switch (kind) {
    case ServedKind::Picture:
      return PictureTypeOf(PictureKindOf(FirstBytesOf(device, kPictureSniffBytes)));
    case ServedKind::Document:
    case ServedKind::PlainText: {
      // Most pages tell their encoding in the first few kilobytes; only pure ASCII needs more.
      const qint64 size = device.size();
      QByteArrayView head = FirstBytesOf(device, std::min<qint64>(kTextFirstSniffBytes, size));
      if (head.size() < size && IsAscii(head)) head = FirstBytesOf(device, std::min<qint64>(kTextSniffBytes, size));
      return TextTypeOf(kind, head, head.size() == size);
    }
    default:
      return ContentTypeOf(name);
  }
}

RPackAnswer AnswerPackFile(const QUrl& url) {
  if (!IsPackUrl(url)) return {};
  const QString name = NameOfPackUrl(url);
  const ServedKind kind = ServedKindOf(name);
  std::unique_ptr<QIODevice> device = OpenPackDevice(name);
  if (!device && kind == ServedKind::StyleSheet)
    device = OpenPackDevice(ProgramFolder() + platform::FileNameOfName(name));
  if (!device) return {};
  QByteArray type = ContentTypeOfServed(name, kind, *device);
  if (type.isEmpty()) return {};
  return RPackAnswer{std::move(device), std::move(type)};
}

void Reply(QWebEngineUrlRequestJob& job, RPackAnswer answer) {
  if (!answer.device) {
    job.fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  QIODevice* device = answer.device.release();
  QObject::connect(&job, &QObject::destroyed, device, &QObject::deleteLater);
  job.reply(answer.contentType, device);
}

// The engine reads the URL of a job, and is given its answer, on the user-interface thread only: it
// destroys a job there whenever the request ends, cancelled ones included, so another thread never
// holds one. A job that has gone when its answer comes takes nothing; the answer's device goes with it.
class TSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  TSchemeHandler(SchemeUiAnswerFunction uiAnswer, SchemeAnswerFunction workerAnswer, QObject* parent)
      : QWebEngineUrlSchemeHandler(parent), uiAnswer_(std::move(uiAnswer)) {
    if (workerAnswer) worker_ = new TSchemeWorker(std::move(workerAnswer), Deliver, this);
  }

  TSchemeWorker* Worker() const { return worker_; }

  // Each slice is timed from the first clock reading to the last; the thread's CPU time is read
  // outside it, so that reading it costs the figure nothing.
  void requestStarted(QWebEngineUrlRequestJob* job) override {
    const TThreadStopwatch handOff;
    const QUrl url = job->requestUrl();
    QElapsedTimer answering;
    answering.start();
    std::optional<RPackAnswer> answer = uiAnswer_(url);
    const qint64 answerSpent = answering.nsecsElapsed();
    if (answer || !worker_) {
      Reply(*job, answer ? std::move(*answer) : RPackAnswer{});
      const qint64 spent = handOff.WallNanoseconds();
      CountAnswered(url, spent, handOff.CpuNanoseconds(), answerSpent);
      return;
    }
    auto kept = std::make_shared<RSchemeJob>();
    kept->job = job;
    worker_->Post(kept, url);
    kept->handOffNanoseconds = handOff.WallNanoseconds();
    kept->handOffCpuNanoseconds = handOff.CpuNanoseconds();
  }

 private:
  static void Deliver(RSchemeAnswered& answered) {
    const TThreadStopwatch replying;
    const RSchemeJob& kept = *answered.job;
    if (kept.job) Reply(*kept.job, std::move(answered.answer));
    const qint64 spent = replying.WallNanoseconds();
    CountAnswered(answered.url, kept.handOffNanoseconds + spent,
                  kept.handOffCpuNanoseconds + replying.CpuNanoseconds(), answered.answerNanoseconds);
  }

  SchemeUiAnswerFunction uiAnswer_;
  TSchemeWorker* worker_ = nullptr;  // a child; none when every answer is given here
};

TSchemeHandler* InstallHandler(QWebEngineProfile& profile, const char* scheme, SchemeUiAnswerFunction uiAnswer,
                               SchemeAnswerFunction workerAnswer) {
  auto* handler = new TSchemeHandler(std::move(uiAnswer), std::move(workerAnswer), &profile);
  profile.installUrlSchemeHandler(scheme, handler);
  return handler;
}

// The worker of the pack profile's handler.
QPointer<TSchemeWorker>& PackWorker() {
  static QPointer<TSchemeWorker> worker;
  return worker;
}

// Neither scheme may reach file:// URLs (no LocalAccessAllowed).
void RegisterScheme(const char* name) {
  QWebEngineUrlScheme scheme(name);
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

bool ReadByScript(QWebEngineUrlRequestInfo::ResourceType type) {
  using Info = QWebEngineUrlRequestInfo;
  switch (type) {
    case Info::ResourceTypeXhr:
    case Info::ResourceTypePing:
    case Info::ResourceTypeCspReport:
    case Info::ResourceTypeWorker:
    case Info::ResourceTypeSharedWorker:
    case Info::ResourceTypeServiceWorker:
    case Info::ResourceTypePrefetch:
    case Info::ResourceTypePluginResource:
    case Info::ResourceTypeSubFrame:
    case Info::ResourceTypeNavigationPreloadSubFrame:
      return true;
    default:
      return false;
  }
}

class TPageRequestGuard : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo& info) override {
    if (!PageMayRequest(info.requestUrl(), ReadByScript(info.resourceType()))) info.block(true);
  }
};

}  // namespace

void PrepareWebEngine() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  RegisterScheme(kPackScheme);
  RegisterScheme(kPlayerScheme);

  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  // Chromium refuses to start its sandbox as root.
  if (geteuid() == 0) AppendChromiumFlag(flags, "--no-sandbox");
  // Without the sandbox the zygote only forks render processes, and the engine's start waits for it
  // to come up: that wait is most of the engine's start. Render processes are then started directly.
  if (flags.split(' ').contains("--no-sandbox")) AppendChromiumFlag(flags, "--no-zygote");
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen") AppendChromiumFlag(flags, "--disable-gpu");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // The engine reports its whole set-up at every start; QT_LOGGING_RULES can still turn it on.
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

QWebEngineProfile* PackProfile() {
  static QPointer<QWebEngineProfile> profile;
  if (profile) return profile;
  profile = new QWebEngineProfile(QCoreApplication::instance());  // off the record
  PackWorker() = InstallHandler(*profile, kPackScheme, AnswerGeneratedPage, AnswerPackFileRequest)->Worker();
  profile->setUrlRequestInterceptor(new TPageRequestGuard(profile));
  QWebEngineSettings* settings = profile->settings();
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
  // Pages without a charset of their own read as the course's single-byte code page.
  settings->setDefaultTextEncoding(QStringLiteral("windows-1251"));
  settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  return profile;
}

bool PageMayRequest(const QUrl& url, bool readByScript) {
  if (url.isLocalFile()) return false;
  return !readByScript || !IsPackUrl(url) || IsCoursePackUrl(url);
}

void InstallSchemeHandler(QWebEngineProfile& profile, const char* scheme, SchemeAnswerFunction answer) {
  const auto uiAnswer = [answer = std::move(answer)](const QUrl& url) { return std::optional(answer(url)); };
  InstallSchemeHandler(profile, scheme, uiAnswer, nullptr);
}

void InstallSchemeHandler(QWebEngineProfile& profile, const char* scheme, SchemeUiAnswerFunction uiAnswer,
                          SchemeAnswerFunction workerAnswer) {
  InstallHandler(profile, scheme, std::move(uiAnswer), std::move(workerAnswer));
}

void ExpectPackRequests() {
  if (PackWorker()) PackWorker()->Rouse();
}

RPackAnswer AnswerPackRequest(const QUrl& url) {
  if (std::optional<RPackAnswer> page = AnswerGeneratedPage(url)) return std::move(*page);
  return AnswerPackFile(url);
}

RPackAnswer AnswerPackFileRequest(const QUrl& url) {
  const TPackReading reading;
  return AnswerPackFile(url);
}

QUrl AddGeneratedPage(const QByteArray& utf8, const QString& baseFolder) {
  const int number = GeneratedPages().Add(utf8);
  const QString folder = baseFolder.isEmpty() ? ProgramFolder() : AddBackslash(baseFolder);
  QUrl url = PackUrlOfName(folder + QStringLiteral("~page.htm"));
  QUrlQuery query;
  query.addQueryItem(kPageQueryKey, QString::number(number));
  url.setQuery(query);
  return url;
}

RSchemeTimes SchemeTimes(SchemeTimePart part) {
  const RTimedRequests& timed = TimedRequests(part);
  RSchemeTimes times = timed.times;
  if (timed.kept.empty()) return times;
  std::vector<qint64> sorted = timed.kept;
  const auto middle = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2);
  std::nth_element(sorted.begin(), middle, sorted.end());
  times.medianNanoseconds = *middle;
  return times;
}

void ResetSchemeTimes() {
  for (SchemeTimePart part : {SchemeTimePart::Whole, SchemeTimePart::Answer}) TimedRequests(part) = {};
}
