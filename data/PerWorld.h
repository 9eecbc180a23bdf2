#pragma once
// A game-wide value ("static" in the game's vocabulary) that belongs to the current World:
// every world starts with the initial value and its own copy dies with it, so nothing set in
// one test reaches the next. Reads and writes look like a plain variable:
//
//   static inline PerWorld<float> PerfectNum{0.0f};
//   FixedData::PerfectNum = 0.52f;  float p = FixedData::PerfectNum;
//
// Main thread only; needs a current world.
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/World.h"

// The values of every PerWorld of one world, by the PerWorld's address. A World service.
class PerWorldSlots {
 public:
  static PerWorldSlots& Current();
  std::shared_ptr<void>& Slot(const void* owner) { return slots_[owner]; }

 private:
  std::unordered_map<const void*, std::shared_ptr<void>> slots_;
};

template <class T>
class PerWorld {
 public:
  constexpr explicit PerWorld(T initial) : initial_(std::move(initial)) {}
  PerWorld(const PerWorld&) = delete;
  PerWorld& operator=(const PerWorld&) = delete;

  operator T() const { return Ref(); }
  PerWorld& operator=(T value) {
    Ref() = std::move(value);
    return *this;
  }
  // The current world's value, made from the initial value on first use in that world.
  T& Ref() const {
    std::shared_ptr<void>& slot = PerWorldSlots::Current().Slot(this);
    if (!slot) slot = std::make_shared<T>(initial_);
    return *static_cast<T*>(slot.get());
  }
  const T& initial() const { return initial_; }

 private:
  T initial_;
};
