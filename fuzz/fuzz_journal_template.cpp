// libFuzzer target: any bytes as the journal template of the pack, from which a fresh journal is
// made, two rows added, shown and cleared. Each row takes every "<insert>" marker's place and keeps
// the marker after it; without a marker the row is refused and the journal is kept as it was.
#include <QDir>
#include <cstdlib>

#include "FuzzCourse.h"
#include "testengine/Journal.h"

namespace {

const QString kJournalFolder = QStringLiteral("Pupilbench");
const QString kMarker = QStringLiteral("<insert>");

QString JournalText() {
  const RJournalPage page = JournalPageText(kJournalFolder);
  if (!page.error.isEmpty()) std::abort();
  return page.text;
}

void CheckRowAdded(const QString& row, qsizetype markers) {
  const QString before = JournalText();
  const bool added = AddJournalRow(kJournalFolder, row + kMarker).isEmpty();
  const QString after = JournalText();
  if (added != (markers > 0) || after.count(kMarker) != markers) std::abort();
  if (after.size() != before.size() + markers * row.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzCourse& course = FuzzCourse::Instance();
  course.Write(QStringLiteral("content/Journal.htm"), InputBytes(data, size));
  QDir(JournalFolder(kJournalFolder)).removeRecursively();
  const qsizetype markers = JournalText().count(kMarker);
  CheckRowAdded(QStringLiteral("<tr><td>1/2</td></tr>\r\n"), markers);
  CheckRowAdded(QStringLiteral("<tr><td>2/2</td></tr>\r\n"), markers);
  if (!ClearJournal(kJournalFolder).isEmpty() || JournalText().count(kMarker) != markers) std::abort();
  return 0;
}
