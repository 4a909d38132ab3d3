/*
 * Parses INI lines once into sections and their entries, then answers look-ups from that store.
 * SetLines fills the section vector together with a hash from case-folded name to vector position,
 * and the two must stay in step. The look-ups by section name go through Find, those of a single
 * key through FindEntry. TPakIniFile only supplies the lines, loaded by file name or handed in by
 * the caller.
 */
#include "pack/uIniFiles.h"

#include "pack/gPackUtils.h"

namespace {

bool SameName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

bool IsSectionLine(QStringView line) {
  // The length test keeps a lone bracket from being read as a header; "[]" is one, with an empty
  // name.
  return line.size() >= 2 && line.front() == QLatin1Char('[') && line.back() == QLatin1Char(']');
}

}  // namespace

void TIniText::SetLines(const QStringList& lines) {
  // All three go together: an index left from earlier text would point at wrong or absent
  // sections.
  sections_.clear();
  sectionIndex_.clear();
  repeats_.clear();
  Section* current = nullptr;
  int number = 0;
  for (const QString& raw : lines) {
    // Counted before any line is skipped, so blank and comment lines keep the numbers true to the
    // text.
    ++number;
    // Read as views: a line is copied only into the key and the value it holds.
    const QStringView line = QStringView(raw).trimmed();
    if (line.isEmpty() || line.front() == QLatin1Char(';')) continue;
    if (IsSectionLine(line)) {
      const QString name = line.sliced(1, line.size() - 2).trimmed().toString();
      // A section named again goes on where it left off, so its keys stay where a look-up finds them.
      const QString folded = name.toCaseFolded();
      if (sectionIndex_.contains(folded)) {
        repeats_.push_back({name, number, sections_[sectionIndex_.value(folded)].line});
      } else {
        // The size before the push is the position the new section takes.
        sectionIndex_.insert(folded, sections_.size());
        sections_.push_back(Section{name, number, {}});
      }
      // Looked up afresh because push_back may move the sections and leave an older pointer
      // dangling.
      current = &sections_[sectionIndex_.value(folded)];
      continue;
    }
    // The first '=' divides the line, so "a = b=c" gives key "a" and value "b=c".
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Lines before the first section and lines without '=' hold no key.
    if (current == nullptr || equals < 0) continue;
    current->entries.push_back(
        Entry{line.left(equals).trimmed().toString(), line.sliced(equals + 1).trimmed().toString(), number});
  }
}

QStringList TIniText::Sections() const {
  QStringList names;
  for (const Section& section : sections_) names.append(section.name);
  return names;
}

bool TIniText::SectionExists(const QString& section) const { return Find(section) != nullptr; }

QStringList TIniText::Keys(const QString& section) const {
  QStringList keys;
  if (const Section* found = Find(section))
    for (const Entry& entry : found->entries) keys.append(entry.key);
  return keys;
}

bool TIniText::ValueExists(const QString& section, const QString& key) const {
  return FindEntry(section, key) != nullptr;
}

QString TIniText::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  const Entry* entry = FindEntry(section, key);
  // A key present with nothing after '=' yields the empty string, not the default.
  return entry != nullptr ? entry->value : defaultValue;
}

QStringList TIniText::SectionValues(const QString& section) const {
  QStringList values;
  if (const Section* found = Find(section))
    for (const Entry& entry : found->entries) values.append(entry.key + QLatin1Char('=') + entry.value);
  return values;
}

int TIniText::SectionLine(const QString& section) const {
  const Section* found = Find(section);
  return found != nullptr ? found->line : 0;
}

const std::vector<RIniEntry>& TIniText::Entries(const QString& section) const {
  // Static, so the reference returned for an absent section stays valid. References to found
  // entries last only until the next SetLines.
  static const std::vector<RIniEntry> none;
  const Section* found = Find(section);
  return found != nullptr ? found->entries : none;
}

// Structure files of a few thousand sections are looked up once per key: by hash, not by a walk.
const TIniText::Section* TIniText::Find(const QString& section) const {
  // Folded as SetLines folds its keys, or the hash would miss. The requested name is not trimmed,
  // though stored names are.
  const auto position = sectionIndex_.constFind(section.toCaseFolded());
  return position == sectionIndex_.cend() ? nullptr : &sections_[*position];
}

const TIniText::Entry* TIniText::FindEntry(const QString& section, const QString& key) const {
  // Walking in file order makes the first of equal keys win.
  if (const Section* found = Find(section))
    for (const Entry& entry : found->entries)
      if (SameName(entry.key, key)) return &entry;
  return nullptr;
}

TPakIniFile::TPakIniFile(const QString& fileName) : fileName_(fileName) { SetLines(LoadPackList(fileName)); }

// Here the name is only kept for FileName; nothing is loaded by it.
TPakIniFile::TPakIniFile(const QString& fileName, const QStringList& lines) : fileName_(fileName) {
  SetLines(lines);
}
