// TPakIniFile, INI text as structure files use it: trimmed lines, ';' comments, sections and keys in file
// order, case-insensitive look-up, the first of two equal keys wins.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// One key line of a section: the line number counts from 1.
struct RIniEntry {
  QString key;
  QString value;
  int line = 0;
};

// A section header that names a section again; its keys join the first one.
struct RIniRepeat {
  QString section;
  int line = 0;
  int firstLine = 0;
};

class TIniText {
 public:
  void SetLines(const QStringList& lines);
  QStringList Sections() const;  // in file order
  bool SectionExists(const QString& section) const;
  QStringList Keys(const QString& section) const;  // in file order, as written
  bool ValueExists(const QString& section, const QString& key) const;
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
  // name=value lines of a section, in file order (duplicates included)
  QStringList SectionValues(const QString& section) const;
  // Where things stand in the text: 0 for a section that is not there.
  int SectionLine(const QString& section) const;
  // In file order, duplicates included; none for a section the text lacks.
  const std::vector<RIniEntry>& Entries(const QString& section) const;
  const std::vector<RIniRepeat>& RepeatedSections() const { return repeats_; }

 private:
  using Entry = RIniEntry;
  struct Section {
    QString name;
    int line = 0;
    std::vector<Entry> entries;
  };
  const Section* Find(const QString& section) const;
  const Entry* FindEntry(const QString& section, const QString& key) const;
  std::vector<Section> sections_;
  std::vector<RIniRepeat> repeats_;
  QHash<QString, size_t> sectionIndex_;  // case-folded name -> position in sections_
};

class TPakIniFile : public TIniText {
 public:
  explicit TPakIniFile(const QString& fileName);
  // The lines stand in for the file's (a structure the program carries for a course without one).
  TPakIniFile(const QString& fileName, const QStringList& lines);
  const QString& FileName() const { return fileName_; }

 private:
  QString fileName_;
};
