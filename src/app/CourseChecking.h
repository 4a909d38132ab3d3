#pragma once
// The course checker of the command line (--check): the windows the program opens itself, with the
// commands their owners run, checked with everything they lead to; one line per finding on the
// output.
#include <cstdio>
#include <vector>

#include "check/CourseCheck.h"

// The main window's first; the search window only when the course has one of its own.
std::vector<RWindowFile> ProgramWindows();

// The open course (pack open, program folder set, kinds registered); 0 when it holds no error.
int RunCourseCheck(std::FILE* output);
