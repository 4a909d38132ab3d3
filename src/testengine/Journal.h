#pragma once
// The journal of results: Journal.htm in the per-user application data folder, made from the
// template in the pack, one table row per checked test at the "<insert>" marker.
#include <QString>

// Disk paths, with "/" separators; the folder ends with "/".
QString JournalFolder(const QString& dirJournal);
QString JournalFile(const QString& dirJournal);
bool JournalExists(const QString& dirJournal);

// Each returns an empty text on success, else the message to show; a failed write leaves the
// journal file as it was.
QString AddJournalRow(const QString& dirJournal, const QString& row);
QString ClearJournal(const QString& dirJournal);

struct RJournalPage {
  QString text;   // the journal, or the template while there is none, with the arrow picture made absolute
  QString error;  // the journal exists but cannot be read
};
RJournalPage JournalPageText(const QString& dirJournal);
