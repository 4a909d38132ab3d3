#pragma once
// The line format of tree content files: indentation, a caption and a link; and where each line's
// item goes in the tree.
#include <QList>
#include <QString>

// One line of a tree content file: indentation (each tab or space is one level), the caption up to
// the first ";", and the link after it (which may hold ";" itself).
struct RTreeLine {
  int level = 0;
  QString caption;
  QString link;
};
RTreeLine ParseTreeLine(const QString& line);

// Items are numbered from 0 in file order.
struct RTreePlace {
  bool newItem = false;  // false: the line makes no item, and item is the one before it
  int item = -1;
  int parent = -1;  // -1: on the top level
};

// Places the items of content lines one after another by their indentation: the first on the top
// level, every other one level deeper than the item before at most. A line indented more than one
// level deeper than the item before makes no item.
class TTreeShape {
 public:
  RTreePlace Place(int level);

 private:
  QList<int> path_;  // the last item and its ancestors, from the top level down
  int itemCount_ = 0;
};
