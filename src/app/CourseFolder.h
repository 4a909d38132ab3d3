#pragma once
// The course the program runs: the folder (or the pack file in it) the command line names, else the
// program's own folder when it holds a course, else the demo course of an installed runtime.
#include <QString>

struct RCourseChoice {
  QString folder;  // absolute, with trailing separator: the course to run
  QString error;   // non-empty: no course to run, the message says why
};

// A folder holds a course when it holds a content pack, or the main structure file of loose files.
bool HoldsCourse(const QString& folder);
RCourseChoice ChooseCourse(const QString& given, const QString& programFolder, const QString& installedFolder);
