/*
 * Adds result rows to the journal, resets it and supplies its text for display. A change creates
 * the folder, takes the text from the journal or the pack's template, and writes the whole file
 * back. Errors travel as message texts, empty meaning success, and the first one ends the
 * operation.
 */
#include "testengine/Journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "pack/gPack.h"
#include "pack/gPackUtils.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/LogicalNames.h"
#include "util/uUtils.h"

namespace {

const QString kTemplate = QStringLiteral("content\\Journal.htm");
const QString kMarker = QStringLiteral("<insert>");

// A journal's text and the encoding it is written back in.
struct RJournalText {
  QString text;
  platform::TextEncoding encoding = platform::TextEncoding::Cp1251;
  QString error;
};

// Lines as the platform's string list keeps them: every line followed by CR LF.
RJournalText FromBytes(const QByteArray& bytes) {
  RJournalText journal;
  // Save writes with the encoding found here, so adding a row does not change the encoding of the
  // journal.
  journal.encoding = platform::DetectEncoding(bytes);
  for (const QString& line : SplitTextLines(platform::DecodeContentText(bytes)))
    journal.text += line + QStringLiteral("\r\n");
  return journal;
}

RJournalText ReadTemplate() { return FromBytes(TPack(kTemplate).data()); }

RJournalText ReadJournalOrTemplate(const QString& dirJournal) {
  const QString fileName = JournalFile(dirJournal);
  // Only a missing file falls back to the template. A file that exists but cannot be opened is an
  // error, as AddJournalRow would otherwise save the template over the earlier results.
  if (!QFileInfo::exists(fileName)) return ReadTemplate();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) {
    RJournalText failed;
    failed.error = QStringLiteral("Не удалось прочитать журнал %1: %2")
                       .arg(QDir::toNativeSeparators(fileName), file.errorString());
    return failed;
  }
  return FromBytes(file.readAll());
}

QString MakeFolder(const QString& dirJournal) {
  const QString folder = JournalFolder(dirJournal);
  // mkpath also succeeds when the folder is already there, so this can run before every write.
  if (QDir().mkpath(folder)) return {};
  return QStringLiteral("Не удалось создать папку журнала %1").arg(QDir::toNativeSeparators(folder));
}

QString Save(const QString& dirJournal, const RJournalText& journal) {
  const QString error = platform::WriteFileAtomically(JournalFile(dirJournal),
                                                      platform::EncodeText(journal.text, journal.encoding));
  return error.isEmpty() ? QString() : QStringLiteral("Не удалось сохранить журнал: ") + error;
}

}  // namespace

QString JournalFolder(const QString& dirJournal) {
  const QString name = platform::WithSlashes(dirJournal);
  // cleanPath drops a trailing slash, so one is put back: JournalFile appends the file name
  // directly.
  return QDir::cleanPath(SpecialFolderPath(kCsidlAppData) + QLatin1Char('/') + name) + QLatin1Char('/');
}

QString JournalFile(const QString& dirJournal) {
  return JournalFolder(dirJournal) + QStringLiteral("Journal.htm");
}

bool JournalExists(const QString& dirJournal) { return QFileInfo::exists(JournalFile(dirJournal)); }

QString AddJournalRow(const QString& dirJournal, const QString& row) {
  if (QString error = MakeFolder(dirJournal); !error.isEmpty()) return error;
  RJournalText journal = ReadJournalOrTemplate(dirJournal);
  if (!journal.error.isEmpty()) return journal.error;
  // Looked up before the replacement, which takes the marker out of the text.
  const bool hasMarker = journal.text.contains(kMarker);
  // Every marker in the text is replaced. The row has to carry a marker of its own, or the next
  // result finds no place.
  journal.text.replace(kMarker, row);
  if (QString error = Save(dirJournal, journal); !error.isEmpty()) return error;
  if (hasMarker) return {};
  return QStringLiteral("В журнале %1 нет метки <insert>: результат теста в него не добавлен")
      .arg(QDir::toNativeSeparators(JournalFile(dirJournal)));
}

QString ClearJournal(const QString& dirJournal) {
  if (QString error = MakeFolder(dirJournal); !error.isEmpty()) return error;
  // The old journal is not read, so the new one also takes its encoding from the template.
  return Save(dirJournal, ReadTemplate());
}

RJournalPage JournalPageText(const QString& dirJournal) {
  const RJournalText journal = ReadJournalOrTemplate(dirJournal);
  RJournalPage page{journal.text, journal.error};
  // Shown without a base folder, the journal finds its picture by an absolute path.
  const QString arrow = QStringLiteral("img src=\"img/arrow-read.gif\"");
  // After a read error the text is empty, nothing is found and the page keeps only the error. The
  // change is made to the page alone; the file keeps its relative path.
  const qsizetype at = page.text.indexOf(arrow);
  if (at >= 0)
    page.text.replace(at, arrow.size(),
                      QStringLiteral("img src=\"") + ProgramFolder() +
                          QStringLiteral("Content\\img\\arrow-read.gif\""));
  return page;
}
