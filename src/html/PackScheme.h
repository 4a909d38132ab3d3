#pragma once
// The engine's file reading: every request of the pack scheme is answered from the content pack,
// then from the disk, on a thread of its own; pages the program builds on the user-interface thread.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include "html/SchemeAnswer.h"

class QWebEngineProfile;

// Runs before the QApplication exists: registers the pack scheme and the player's scheme and sets the engine's process flags
// (no sandbox when the effective user is root, and then no zygote; no GPU on the offscreen platform).
void PrepareWebEngine();

// The profile of every view of the program: the scheme handler installed, nothing kept on disk, and
// every request of its pages checked by PageMayRequest.
QWebEngineProfile* PackProfile();

// Pages never reach the disk by file:// URLs. What a page names in its own links, pictures, style
// sheets, scripts and media may lie anywhere the scheme reaches; what the page's script can read back
// (requests of XHR and fetch, beacons, workers, frames) only the files of the course.
bool PageMayRequest(const QUrl& url, bool readByScript);

// The answer to one request: a page the program built (AddGeneratedPage), else the file by the pack
// rules; a style sheet that is found nowhere is looked for by its file name alone in the program
// folder; a picture whose first bytes are no picture is not served. On the user-interface thread.
RPackAnswer AnswerPackRequest(const QUrl& url);
// The pack's part of it, on any thread: the pack is held still while it reads (TPackReading).
RPackAnswer AnswerPackFileRequest(const QUrl& url);

// Answers every request of the scheme in the profile with the function's answer, on the
// user-interface thread; an answer without a device fails the request as not found.
void InstallSchemeHandler(QWebEngineProfile& profile, const char* scheme, SchemeAnswerFunction answer);
// The same with two answers: uiAnswer on the user-interface thread, and, for the requests it leaves
// (nullopt), workerAnswer on one thread the handler keeps; the engine gets each answer on the
// user-interface thread, unless it has dropped the request meanwhile.
using SchemeUiAnswerFunction = std::function<std::optional<RPackAnswer>(const QUrl& url)>;
void InstallSchemeHandler(QWebEngineProfile& profile, const char* scheme, SchemeUiAnswerFunction uiAnswer,
                          SchemeAnswerFunction workerAnswer);
// A view is about to load a page: the worker that answers the files of the pack profile is woken now,
// on the way to the engine, rather than by the first request, whose time on the user-interface thread
// it would then take.
void ExpectPackRequests();

// A page the program builds, served as UTF-8 under a URL in baseFolder (empty: the program folder)
// so that its relative links resolve there. The last few pages stay available to reloads.
QUrl AddGeneratedPage(const QByteArray& utf8, const QString& baseFolder);

// The handler's time: the user-interface thread's whole for each request (the URL asked of the engine,
// the hand-off to the worker and later the engine's reply, or all of it with an answer given there), or
// the answer function alone, wherever it ran. The median is taken over the first kTimedRequestsKept
// requests since the last reset.
enum class SchemeTimePart { Whole, Answer };
inline constexpr qint64 kSlowRequestNanoseconds = 50'000;
inline constexpr size_t kTimedRequestsKept = 100'000;
struct RSchemeTimes {
  qint64 requests = 0;
  qint64 totalNanoseconds = 0;
  qint64 minNanoseconds = 0;
  qint64 medianNanoseconds = 0;
  qint64 maxNanoseconds = 0;
  qint64 slowRequests = 0;  // over kSlowRequestNanoseconds
  // Of the whole requests that were slow: their time, and the thread's CPU time in them (a CPU time
  // well below it says the thread waited: preempted, or reading the disk).
  qint64 slowNanoseconds = 0;
  qint64 slowCpuNanoseconds = 0;
  QUrl slowestUrl;
};
RSchemeTimes SchemeTimes(SchemeTimePart part = SchemeTimePart::Whole);
void ResetSchemeTimes();
