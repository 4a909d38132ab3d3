/*
 * Collects findings up to a cap and formats each as one line; errors are counted before the cap
 * applies, so HasErrors stays right for findings that were dropped.
 */
#include "check/Findings.h"

QString FindingLine(const RFinding& finding) {
  const QString place =
      finding.line > 0 ? QStringLiteral("%1:%2").arg(finding.file).arg(finding.line) : finding.file;
  // Indexed by the enum's value: keep the order of Severity.
  const char* const names[] = {"error", "warning", "note"};
  const QLatin1String severity(names[static_cast<int>(finding.severity)]);
  return QStringLiteral("%1: %2: %3").arg(place, severity, finding.text);
}

void TFindings::Add(RFinding finding) {
  if (finding.severity == Severity::Error) ++errors_;
  if (static_cast<int>(findings_.size()) < kMaxFindings) {
    findings_.push_back(std::move(finding));
  } else if (!truncated_) {
    // Set once, so the list ends at 5001 entries at most.
    truncated_ = true;
    // Whatever it cut, the exit status still counts every error.
    findings_.push_back({finding.file, 0, Severity::Note,
                         QStringLiteral("замечаний больше %1, остальные не показаны").arg(kMaxFindings)});
  }
}
