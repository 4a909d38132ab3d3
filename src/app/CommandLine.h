#pragma once
// The program's command line: options are taken out before the positional arguments are counted.
#include <QString>
#include <QStringList>
#include <optional>

struct RCommandLine {
  QString courseFolder;  // --course DIR: a course folder, or the pack file in one
  QString dumpObjects;   // --dump-objects FILE
  QString screenshot;    // --screenshot FILE: the main window as a PNG, then exit
  // --first-paint[=empty|=page]: "main", "empty" or "page": print the milliseconds from process start
  // to the first painted main window (or an empty window, or the first page of the view "html"
  // loaded and painted) and exit; the start-up benchmark runs the program this way.
  QString firstPaint;
  bool reference = false;  // --reference: print the authors' reference (Markdown) and exit
  bool check = false;    // --check: check the course, report every fault found, and exit
  bool help = false;
  bool version = false;
  QStringList positional;  // what remains, in order (argument 1 first)
  QString error;           // non-empty: the command line is wrong

  // The program show_main starts: the second positional argument.
  QString ReturnProgram() const { return positional.value(1); }
};

RCommandLine ParseCommandLine(const QStringList& arguments);  // without the program name
QString CommandLineHelp();
