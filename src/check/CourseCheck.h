#pragma once
// The course checker: every structure file the course can open (the windows the program opens
// itself and every form_show target reachable from them), every file their keys and actions name,
// every page reachable from the views, the trees and the test files; each file followed once.
#include <QSet>
#include <QString>
#include <vector>

#include "check/Findings.h"
#include "check/StructureCheck.h"

// A window the program opens itself, with what its owner adds.
// What a course without the window's structure file gets.
enum class MissingWindow {
  Error,    // nothing: the window cannot be built
  BuiltIn,  // the program's own structure: noted
  Quiet,    // a plain stand-in (message boxes for the message window) or a window few courses open
};

struct RWindowFile {
  QString fileName;
  RWindowOwner owner;
  MissingWindow whenMissing = MissingWindow::Error;
};

// The pack must be open and the program folder set; the kinds and engine commands registered.
// Windows opened by form_show have no owner: only the engine's commands run there.
TFindings CheckCourse(const std::vector<RWindowFile>& windows);

// A page is scanned for its links up to this size; a larger one is reported and scanned that far.
inline constexpr qint64 kMaxScannedPageBytes = 4 * 1024 * 1024;
// Structure and tree files are read up to this size.
inline constexpr qint64 kMaxListFileBytes = 16 * 1024 * 1024;
// Pictures wider or higher than this are likely a slip.
inline constexpr int kLargePicture = 4000;
