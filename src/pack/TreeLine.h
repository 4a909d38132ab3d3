#pragma once
// The line format of tree content files: indentation, a caption and a link.
#include <QString>

// One line of a tree content file: indentation (each tab or space is one level), the caption up to
// the first ";", and the link after it (which may hold ";" itself).
struct RTreeLine {
  int level = 0;
  QString caption;
  QString link;
};
RTreeLine ParseTreeLine(const QString& line);
