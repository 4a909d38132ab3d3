#include "structure/ObjectSweep.h"

#include <QHash>
#include <algorithm>
#include <set>

namespace {

// The entries not built yet. Removing one shifts what the sweep's index points at; a Fenwick tree
// over the original order answers "which entry is at that index" in log time, and the entries are
// indexed by master, so a sweep stays close to linear in the number of entries.
class TRemainingEntries {
 public:
  TRemainingEntries(const QList<RSectionEntry>& entries, const QString& formName)
      : entries_(entries), tree_(entries.size() + 1) {
    for (int i = 0; i < entries_.size(); ++i) {
      const QString master = entries_[i].master.toLower();
      if (master.isEmpty() || master == formName)
        topLevel_.insert(i);
      else
        byMaster_[master].append(i);
      Add(i, 1);
    }
    alive_ = static_cast<int>(entries_.size());
  }

  // The next top-level entry the sweep reaches, removed; -1 when none is left.
  int TakeNextTopLevel() {
    if (topLevel_.empty()) return -1;
    if (position_ >= alive_) position_ = 0;
    auto next = topLevel_.lower_bound(IndexAtRank(position_));
    if (next == topLevel_.end()) {
      position_ = 0;
      next = topLevel_.begin();
    }
    const int index = *next;
    topLevel_.erase(next);
    position_ = RankOf(index);
    Remove(index);
    return index;
  }

  // The entries whose master is the given entry, in file order, removed.
  QList<int> TakeChildrenOf(int index) {
    const QList<int> children = byMaster_.take(entries_[index].name.toLower());
    for (int child : children) Remove(child);
    return children;
  }

  // Removes everything the entry holds, and what that holds, without building it.
  void DropContentsOf(int index) {
    QList<int> pending{index};
    while (!pending.isEmpty()) pending.append(TakeChildrenOf(pending.takeLast()));
  }

  QList<RSectionEntry> Remaining() const {
    QList<RSectionEntry> remaining;
    for (int i = 0; i < entries_.size(); ++i)
      if (Alive(i)) remaining.append(entries_[i]);
    return remaining;
  }

 private:
  void Add(int index, int delta) {
    for (qsizetype i = index + 1; i < tree_.size(); i += i & -i) tree_[i] += delta;
  }
  // Entries alive before the index.
  int RankOf(int index) const {
    int sum = 0;
    for (int i = index; i > 0; i -= i & -i) sum += tree_[i];
    return sum;
  }
  bool Alive(int index) const { return RankOf(index + 1) - RankOf(index) == 1; }
  // The alive entry with this many alive entries before it.
  int IndexAtRank(int rank) const {
    int position = 0;
    int highBit = 1;
    while (highBit * 2 < tree_.size()) highBit *= 2;
    for (int step = highBit; step > 0; step /= 2) {
      const int next = position + step;
      if (next < tree_.size() && tree_[next] <= rank) {
        position = next;
        rank -= tree_[next];
      }
    }
    return position;  // the tree is 1-based: position is the 0-based index
  }
  void Remove(int index) {
    Add(index, -1);
    --alive_;
  }

  const QList<RSectionEntry>& entries_;
  QList<int> tree_;
  std::set<int> topLevel_;
  QHash<QString, QList<int>> byMaster_;
  int alive_ = 0;
  int position_ = 0;
};

// Builds the children of a container at their level (the container's level plus one), depth first;
// the recursion is as deep as kMaxNesting at most.
void MakeChildren(TRemainingEntries& remaining, int container, int level, const MakeSweptEntry& make,
                  QList<int>& tooDeep) {
  for (int child : remaining.TakeChildrenOf(container)) {
    if (level > kMaxNesting) {
      tooDeep.append(child);
      remaining.DropContentsOf(child);
    } else if (make(child, container)) {
      MakeChildren(remaining, child, level + 1, make, tooDeep);
    }
  }
}

QList<RSectionEntry> EntriesAt(const QList<RSectionEntry>& entries, QList<int> indexes) {
  std::sort(indexes.begin(), indexes.end());
  QList<RSectionEntry> chosen;
  for (int index : indexes) chosen.append(entries[index]);
  return chosen;
}

}  // namespace

RSweepLeftovers SweepObjects(const QList<RSectionEntry>& entries, const QString& formName,
                             const MakeSweptEntry& make) {
  TRemainingEntries remaining(entries, formName);
  QList<int> tooDeep;
  for (int index = remaining.TakeNextTopLevel(); index >= 0; index = remaining.TakeNextTopLevel())
    if (make(index, kOnPage)) MakeChildren(remaining, index, 2, make, tooDeep);
  return {remaining.Remaining(), EntriesAt(entries, tooDeep)};
}
