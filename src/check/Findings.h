#pragma once
// What the course checker reports: one line per finding, compiler style ("struct_main.txt:42: error:
// ..."), so that an editor jumps to the place.
#include <QString>
#include <vector>

// A note tells what the program does in the course's place (a window built from its own structure).
enum class Severity { Error, Warning, Note };

struct RFinding {
  QString file;  // as the course names it
  int line = 0;  // from 1; 0 when the finding is about the whole file
  Severity severity = Severity::Error;
  QString text;
};

QString FindingLine(const RFinding& finding);

// A junk course could give a finding per byte: past this many, one last line says the rest is left out.
inline constexpr int kMaxFindings = 5000;

class TFindings {
 public:
  void Error(const QString& file, int line, const QString& text) { Add({file, line, Severity::Error, text}); }
  void Warning(const QString& file, int line, const QString& text) {
    Add({file, line, Severity::Warning, text});
  }
  void Note(const QString& file, const QString& text) { Add({file, 0, Severity::Note, text}); }
  const std::vector<RFinding>& All() const { return findings_; }
  bool HasErrors() const { return errors_ > 0; }

 private:
  void Add(RFinding finding);
  std::vector<RFinding> findings_;
  int errors_ = 0;
  bool truncated_ = false;
};
