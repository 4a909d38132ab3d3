/*
 * Turns an unfinished test into compact JSON and back, and keeps it as one file in the journal
 * folder. Saving runs from the record through TestInProgressBytes to an atomic write. Reading runs
 * the other way, through a size limit, the format and version, and range checks, and compares the
 * course last. A control of unknown kind, or a count or time out of range, rejects the whole save,
 * so the caller gets a complete record or nullopt. Writer and reader share the key names only as
 * literals, so a key has to change in both.
 */
#include "testengine/TestInProgress.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "pack/gPack.h"
#include "platform/Messages.h"
#include "testengine/Journal.h"
#include "util/uUtils.h"

namespace {

// Changing this or kVersion makes the saves already on disk unreadable, and ReadTestInProgress
// then deletes them.
const QString kFormat = QStringLiteral("pupilbench-test-in-progress");
constexpr int kVersion = 1;
constexpr int kMaxTimerMinutes = 24 * 60;
constexpr qsizetype kMaxControls = 100'000;

// These names go into the file, not the enum's numbers: enumerators may be reordered, but renaming
// an entry here makes older saves that hold it fail to load.
const std::pair<TFormControlKind, const char*> kKindNames[] = {{TFormControlKind::Radio, "radio"},
                                                               {TFormControlKind::Select, "select"},
                                                               {TFormControlKind::Text, "text"},
                                                               {TFormControlKind::Other, "other"}};

QString NameOfKind(TFormControlKind kind) {
  for (const auto& [known, name] : kKindNames)
    if (known == kind) return QString::fromLatin1(name);
  // A kind without a row in the table is written with an empty name, which KindNamed does not
  // find, so the save would be refused on reading.
  return {};
}

std::optional<TFormControlKind> KindNamed(const QString& name) {
  for (const auto& [kind, known] : kKindNames)
    if (name == QLatin1String(known)) return kind;
  return std::nullopt;
}

QJsonObject ObjectOf(const RFormControl& control) {
  return {{"kind", NameOfKind(control.kind)},
          {"id", control.id},
          {"need", control.need},
          {"testtype", control.testtype},
          {"separ", control.separ},
          {"checked", control.checked},
          {"value", control.value}};
}

// Only the kind is checked. A value that is not an object reads as an empty one and fails there;
// other missing fields become empty strings or false.
std::optional<RFormControl> ControlOf(const QJsonValue& value) {
  const QJsonObject o = value.toObject();
  const std::optional<TFormControlKind> kind = KindNamed(o.value("kind").toString());
  if (!kind) return std::nullopt;
  // The initializers follow the declaration order of RFormControl; four neighbours are all
  // strings, so a swap would compile unnoticed.
  return RFormControl{*kind,
                      o.value("id").toString(),
                      o.value("need").toString(),
                      o.value("testtype").toString(),
                      o.value("separ").toString(),
                      o.value("checked").toBool(),
                      o.value("value").toString()};
}

QJsonObject ObjectOf(const RBuiltTest& test) {
  QJsonArray textAnswers;
  for (const RTextAnswer& answer : test.textAnswers)
    textAnswers.append(QJsonObject{{"id", answer.id}, {"right", answer.right}});
  return {{"testPage", test.testPage},        {"reportPage", test.reportPage},
          {"textAnswers", textAnswers},       {"partACount", test.partACount},
          {"partBCount", test.partBCount},    {"questionCount", test.questionCount},
          {"lastAnswerId", test.lastAnswerId}};
}

// A count of the pages: never negative, never more than the controls a page can hold.
std::optional<int> CountOf(const QJsonObject& o, const char* key) {
  const QJsonValue value = o.value(QLatin1String(key));
  if (!value.isDouble()) return std::nullopt;
  // toInt falls back to -1 for a number that is not whole, so 2.5 is refused by the range check
  // below.
  const int count = value.toInt(-1);
  if (count < 0 || count > kMaxControls) return std::nullopt;
  return count;
}

std::optional<RBuiltTest> TestOf(const QJsonObject& o) {
  RBuiltTest test;
  test.testPage = o.value("testPage").toString();
  test.reportPage = o.value("reportPage").toString();
  const std::optional<int> partA = CountOf(o, "partACount");
  const std::optional<int> partB = CountOf(o, "partBCount");
  const std::optional<int> questions = CountOf(o, "questionCount");
  const std::optional<int> lastId = CountOf(o, "lastAnswerId");
  const QJsonArray textAnswers = o.value("textAnswers").toArray();
  // The report page and the text answers may be empty; a save without a test page is useless and
  // is refused.
  if (test.testPage.isEmpty() || !partA || !partB || !questions || !lastId ||
      textAnswers.size() > kMaxControls)
    return std::nullopt;
  test.partACount = *partA;
  test.partBCount = *partB;
  test.questionCount = *questions;
  test.lastAnswerId = *lastId;
  for (const QJsonValue& answer : textAnswers) {
    const QJsonObject fields = answer.toObject();
    test.textAnswers.append({fields.value("id").toString(), fields.value("right").toString()});
  }
  return test;
}

// A pack of 2048 bytes gives its path, 2048 and the write time in milliseconds, joined by bars.
// Rewriting the pack changes the time even when the size stays, and so ends the match with earlier
// saves.
QString PackIdentity() {
  const QString pack = PackState().packFileName;
  if (pack.isEmpty()) return {};
  const QFileInfo file(pack);
  return QStringLiteral("%1|%2|%3")
      .arg(file.absoluteFilePath())
      .arg(file.size())
      .arg(file.lastModified().toMSecsSinceEpoch());
}

// The file's bytes when it is no larger than a save can be; nullopt otherwise.
std::optional<QByteArray> BoundedBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Asking for one byte beyond the limit tells a file of exactly the limit, which passes, from a
  // larger one, without reading all of the latter.
  QByteArray bytes = file.read(kTestInProgressMaxBytes + 1);
  if (bytes.size() > kTestInProgressMaxBytes) return std::nullopt;
  return bytes;
}

}  // namespace

QString CourseIdentity() { return ProgramFolder() + QLatin1Char('|') + PackIdentity(); }

QString TestInProgressFile(const QString& dirJournal) {
  return JournalFolder(dirJournal) + QStringLiteral("TestInProgress.json");
}

QByteArray TestInProgressBytes(const RTestInProgress& saved) {
  QJsonArray answers;
  for (const RFormControl& control : saved.answers) answers.append(ObjectOf(control));
  const QJsonObject root{{"format", kFormat},
                         {"version", kVersion},
                         {"course", saved.course},
                         {"test", ObjectOf(saved.test)},
                         {"answers", answers},
                         {"timerMinutes", saved.timerMinutes},
                         {"remainingSeconds", saved.remainingSeconds}};
  return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<RTestInProgress> TestInProgressOf(const QByteArray& bytes) {
  if (bytes.size() > kTestInProgressMaxBytes) return std::nullopt;
  // Damaged bytes give a null document and thus an empty object, which the format check below
  // turns away; no separate parse check is needed.
  const QJsonObject root = QJsonDocument::fromJson(bytes).object();
  if (root.value("format").toString() != kFormat || root.value("version").toInt() != kVersion)
    return std::nullopt;
  RTestInProgress saved;
  saved.course = root.value("course").toString();
  // The default of -1 makes a missing or non-integer time fail the range check, while 0 remains a
  // valid value.
  saved.timerMinutes = root.value("timerMinutes").toInt(-1);
  saved.remainingSeconds = root.value("remainingSeconds").toInt(-1);
  // A timer of 45 minutes accepts 0 to 2701 seconds left. The upper bound on the minutes is tested
  // first, so the product cannot overflow.
  if (saved.timerMinutes < 0 || saved.timerMinutes > kMaxTimerMinutes || saved.remainingSeconds < 0 ||
      saved.remainingSeconds > saved.timerMinutes * 60 + 1)
    return std::nullopt;
  std::optional<RBuiltTest> test = TestOf(root.value("test").toObject());
  const QJsonArray answers = root.value("answers").toArray();
  if (!test || answers.size() > kMaxControls) return std::nullopt;
  saved.test = std::move(*test);
  for (const QJsonValue& value : answers) {
    const std::optional<RFormControl> control = ControlOf(value);
    // Skipping one bad control would leave a gap in the document order of the answers, so the
    // whole save is given up.
    if (!control) return std::nullopt;
    saved.answers.append(*control);
  }
  return saved;
}

bool SaveTestInProgress(const QString& dirJournal, const RTestInProgress& saved) {
  const QString folder = JournalFolder(dirJournal);
  // mkpath also succeeds when the folder is already there, so repeated saves pass through here.
  if (!QDir().mkpath(folder)) {
    platform::ShowMessage(
        platform::MessageKind::Error,
        QStringLiteral("Не удалось создать папку %1: незаконченный тест не сохраняется")
            .arg(QDir::toNativeSeparators(folder)));
    return false;
  }
  return WriteFileAtomically(TestInProgressFile(dirJournal), TestInProgressBytes(saved));
}

std::optional<RTestInProgress> ReadTestInProgress(const QString& dirJournal) {
  const QString path = TestInProgressFile(dirJournal);
  if (!QFileInfo::exists(path)) return std::nullopt;
  const std::optional<QByteArray> bytes = BoundedBytes(path);
  std::optional<RTestInProgress> saved = bytes ? TestInProgressOf(*bytes) : std::nullopt;
  if (!saved) {
    QFile::remove(path);
    return std::nullopt;
  }
  // A save of another course stays on disk, unlike an unreadable one: it matches again when that
  // course is run, unless a newer save has replaced it.
  if (saved->course != CourseIdentity()) return std::nullopt;
  return saved;
}

// Removing a file that does not exist merely fails, and the result is ignored, so this may be
// called when nothing was saved.
void RemoveTestInProgress(const QString& dirJournal) { QFile::remove(TestInProgressFile(dirJournal)); }
