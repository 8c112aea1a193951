#pragma once
// SpareQueue<Item>: the waiting line of a pool. Items wait first in, first out; `reserve` of them
// always stay put: only when more than `reserve` wait does TakeOldest hand out the oldest, and
// the caller builds a new item otherwise. Every pool keeps its spares on one: ObjectPool (copies
// of a template) with no reserve, a pool of plain heap objects with whatever reserve it needs.
// The queue owns nothing by itself: an Item that is a std::unique_ptr is owned while it waits.
// Main thread only.
#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>
#include <utility>

namespace pool {

template <typename Item>
class SpareQueue {
 public:
  SpareQueue() = default;
  explicit SpareQueue(int reserveCount) : reserve(reserveCount) {}

  // How many items stay waiting when TakeOldest is asked; a negative value counts as none.
  int reserve = 0;

  // True when more than `reserve` items wait.
  bool HasSpare() const { return static_cast<long>(items_.size()) > std::max(reserve, 0); }
  // The oldest waiting item when HasSpare(), else nothing (the reserve is left alone).
  std::optional<Item> TakeOldest() {
    if (!HasSpare()) return std::nullopt;
    Item item = std::move(items_.front());
    items_.pop_front();
    return item;
  }
  // Puts an item at the back of the line.
  void push(Item item) { items_.push_back(std::move(item)); }
  // Puts an item that was just taken back at the front, as if it had never left.
  void PutBack(Item item) { items_.push_front(std::move(item)); }
  // Takes an item out of the line wherever it waits; false when it is not there.
  bool Erase(const Item& item) { return std::erase(items_, item) > 0; }
  // Takes every item out of the line, oldest first, reserve included.
  std::deque<Item> TakeAll() { return std::exchange(items_, {}); }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  // The oldest waiting item (the line must not be empty).
  const Item& front() const { return items_.front(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::deque<Item> items_;
};

}  // namespace pool
