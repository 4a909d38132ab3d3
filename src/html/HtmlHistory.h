#pragma once
// The pages a view has shown: index 0 is the newest; at most a fixed number are kept.
#include <QList>
#include <QPoint>
#include <QString>

struct RHistoryEntry {
  QString file;
  QString title;
  QPoint position;  // scroll position when the page was left
};

class THtmlHistory {
 public:
  static constexpr int kDefaultMaxCount = 20;
  explicit THtmlHistory(int maxCount = kDefaultMaxCount) : maxCount_(maxCount) {}

  int Count() const { return static_cast<int>(entries_.size()); }
  int Index() const { return index_; }
  int MaxCount() const { return maxCount_; }
  const RHistoryEntry& Entry(int index) const { return entries_[index]; }
  bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }

  // A newly shown page: the pages newer than the current one are dropped, the page goes in at
  // index 0 and the oldest pages beyond the limit fall out.
  void Add(const QString& file);
  // False, changing nothing, for an index outside the entries.
  bool SetIndex(int index);
  void SetTitle(int index, const QString& title);
  void SetPosition(int index, const QPoint& position);

 private:
  QList<RHistoryEntry> entries_;
  int index_ = 0;
  int maxCount_;
};
