#pragma once
// A fresh test world with an in-memory preference store that counts its reads and writes.
// Pass the store of an earlier world to model the next run of the game on the same device.
#include <memory>

#include "engine/platform/MemoryPreferenceStore.h"
#include "tests/support/TestWorld.h"

struct DataWorld {
  DataWorld() : store(tw.InstallMemoryStore()) {}
  explicit DataWorld(std::shared_ptr<MemoryPreferenceStore> s) : store(std::move(s)) {
    tw.world().SetService<PreferenceStore>(store);
  }
  int accesses() const { return store->reads + store->writes; }

  TestWorld tw;
  std::shared_ptr<MemoryPreferenceStore> store;
};
