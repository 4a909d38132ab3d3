/*
 * Lists the windows the course checker starts from and prints what it finds. ProgramWindows pairs
 * each structure file with the commands its owner runs and with what a missing file means;
 * RunCourseCheck hands that list to CheckCourse and turns the findings into lines and an exit
 * code.
 */
#include "app/CourseChecking.h"

#include "app/uMain.h"
#include "pack/gPack.h"
#include "printing/PreviewForm.h"
#include "windows/SearchWindow.h"
#include "windows/uSound.h"
#include "windows/uViewPic.h"

namespace {

QSet<QString> SetOf(const QStringList& names) { return QSet<QString>(names.cbegin(), names.cend()); }

}  // namespace

std::vector<RWindowFile> ProgramWindows() {
  std::vector<RWindowFile> windows{
      {QStringLiteral("struct_main.txt"), {SetOf(TfrmMain::CommandNames()), {}}},
      {QStringLiteral("struct_read.txt"), {}, MissingWindow::Quiet},
      {QStringLiteral("struct_sound.txt"), {SetOf(TfrmSound::CommandNames()), {}}, MissingWindow::BuiltIn},
      {QStringLiteral("struct_progress.txt"), {}, MissingWindow::BuiltIn},
      {QStringLiteral("struct_viewpic.txt"), {SetOf(TfrmViewPic::CommandNames()), {}}, MissingWindow::BuiltIn},
      {QStringLiteral("struct_print.txt"), {SetOf(TfrmPreviewForm::CommandNames()), {}}, MissingWindow::BuiltIn},
      {QStringLiteral("struct_message.txt"), {}, MissingWindow::Quiet},
  };
  const QString search = QStringLiteral("struct_search.txt");
  // Without a search file in the course no entry is made, so its absence is not checked at all.
  if (PackFileExists(search))
    windows.push_back({search, {SetOf(TfrmSearch::CommandNames()), {TfrmSearch::kTargetViewKey}}});
  return windows;
}

int RunCourseCheck(std::FILE* output) {
  const TFindings findings = CheckCourse(ProgramWindows());
  for (const RFinding& finding : findings.All())
    std::fputs((FindingLine(finding) + u'\n').toLocal8Bit().constData(), output);
  // Each finding is printed, but only errors make the result 1; a course with lesser findings
  // alone still gives 0.
  return findings.HasErrors() ? 1 : 0;
}
