/*
 * Keeps the visited pages newest first, with one index marking the current page.
 */
#include "html/HtmlHistory.h"

void THtmlHistory::Add(const QString& file) {
  // With index_ at 2, entries 0 and 1 go, and old entry 2 follows the new page.
  entries_.remove(0, std::min(index_, Count()));
  entries_.prepend(RHistoryEntry{file, QString(), QPoint()});
  if (Count() > maxCount_) entries_.resize(maxCount_);
  index_ = 0;
}

bool THtmlHistory::SetIndex(int index) {
  if (!IsValidIndex(index)) return false;
  index_ = index;
  return true;
}

void THtmlHistory::SetTitle(int index, const QString& title) {
  if (IsValidIndex(index)) entries_[index].title = title;
}

void THtmlHistory::SetPosition(int index, const QPoint& position) {
  if (IsValidIndex(index)) entries_[index].position = position;
}
