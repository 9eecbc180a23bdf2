#pragma once
// A bounded single-producer, single-consumer queue without locks or allocation after
// construction. One thread pushes (the main thread), one thread pops (the audio callback).
#include <atomic>
#include <cstddef>
#include <vector>

template <class T>
class SpscQueue {
 public:
  // Holds up to capacity - 1 items; capacity is rounded up to a power of two.
  explicit SpscQueue(size_t capacity) {
    size_t n = 2;
    while (n < capacity) n <<= 1;
    items_.resize(n);
    mask_ = n - 1;
  }

  // Producer thread only. False when full (the item is not taken).
  bool TryPush(const T& item) {
    const size_t head = head_.load(std::memory_order_relaxed);
    const size_t next = (head + 1) & mask_;
    if (next == tail_.load(std::memory_order_acquire)) return false;
    items_[head] = item;
    head_.store(next, std::memory_order_release);
    return true;
  }

  // Consumer thread only. False when empty.
  bool TryPop(T& out) {
    const size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail == head_.load(std::memory_order_acquire)) return false;
    out = items_[tail];
    tail_.store((tail + 1) & mask_, std::memory_order_release);
    return true;
  }

 private:
  std::vector<T> items_;
  size_t mask_ = 0;
  alignas(64) std::atomic<size_t> head_{0};
  alignas(64) std::atomic<size_t> tail_{0};
};
