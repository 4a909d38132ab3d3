/*
 * Stores the texts end to end in one string and finds each by its start offset.
 */
#include "util/uArrayStr.h"

int TArrayStr::Add(const QString& text) {
  return AddWritten([&text](QString& whole) { whole += text; });
}

qsizetype TArrayStr::ItemSize(int i) const {
  if (i < 0 || i >= Count()) return 0;
  // After "ab" and "c" the starts are 0 and 4, so the first size is 4 - 0 - 2 = 2.
  const qsizetype end = i + 1 < Count() ? starts_[i + 1] : text_.size();
  return end - starts_[i] - 2;  // without its CR LF
}

QString TArrayStr::Item(int i) const {
  if (i < 0 || i >= Count()) return {};
  return text_.sliced(starts_[i], ItemSize(i));
}

void TArrayStr::Clear() {
  text_.clear();
  starts_.clear();
}
