#pragma once
// The skeleton course that "pupilpack init" writes: a main window with a table of contents of two
// chapters, a picture, a test of the three kinds of questions with its templates, and the journal.
#include <QString>

// Writes the skeleton into folder, which must not exist or be empty: no file of an author is ever
// replaced. Texts go out in Windows-1251 with CR LF line ends, as courses keep them. False, with the
// reason, when it cannot; files written before a failure stay.
bool WriteCourseSkeleton(const QString& folder, int& written, QString& error);
