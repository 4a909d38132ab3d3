#pragma once
// The last few items a scheme serves, each under a number of its own; the oldest goes when a new one
// comes past the limit, so that a URL stays valid while a reload may still ask for it.
#include <deque>
#include <utility>

template <class T>
class TKeptItems {
 public:
  explicit TKeptItems(size_t limit) : limit_(limit) {}

  // The number of the item: one more than the last.
  int Add(T item) {
    items_.push_back({++lastNumber_, std::move(item)});
    if (items_.size() > limit_) items_.pop_front();
    return lastNumber_;
  }
  // Null when the number was never given or its item has gone.
  const T* Find(int number) const {
    for (const auto& [itemNumber, item] : items_)
      if (itemNumber == number) return &item;
    return nullptr;
  }

 private:
  size_t limit_;
  int lastNumber_ = 0;
  std::deque<std::pair<int, T>> items_;
};
