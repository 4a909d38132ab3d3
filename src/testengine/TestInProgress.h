#pragma once
// A test in progress kept against a crash: the pages as they were built, the answers given so far,
// the time left and the course they belong to, in a file of its own beside the journal.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "testengine/TestBuild.h"
#include "testengine/TestCheck.h"

struct RTestInProgress {
  QString course;  // CourseIdentity() of the run that saved it
  RBuiltTest test;
  QList<RFormControl> answers;  // the test page's controls as last read, in document order
  int timerMinutes = 0;
  int remainingSeconds = 0;
  bool operator==(const RTestInProgress&) const = default;
};

// The program folder and the pack file as it lies on the disk (name, size, time written): a save of
// another course, or of another version of its pack, is not offered.
QString CourseIdentity();

// A save is outside input after a crash: it is read only up to this size.
inline constexpr qint64 kTestInProgressMaxBytes = 32 * 1024 * 1024;

QString TestInProgressFile(const QString& dirJournal);
QByteArray TestInProgressBytes(const RTestInProgress& saved);
// nullopt for bytes that are no save of ours: damaged, foreign, or with values out of range.
std::optional<RTestInProgress> TestInProgressOf(const QByteArray& bytes);

// Writes the save atomically, making the folder first; false, after the message, when it cannot.
bool SaveTestInProgress(const QString& dirJournal, const RTestInProgress& saved);
// The save of this course; nullopt when there is none or it belongs elsewhere. A save that cannot be
// read as one is removed.
std::optional<RTestInProgress> ReadTestInProgress(const QString& dirJournal);
void RemoveTestInProgress(const QString& dirJournal);
