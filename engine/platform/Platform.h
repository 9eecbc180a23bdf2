#pragma once
// Installs every platform service into a world, the way the desktop game does at start-up:
// settings, preference store, device, input, HTTP and the host bridge.
#include <string>
#include <vector>

#include "engine/platform/Device.h"

class World;

struct PlatformConfig {
  std::string dataDir;                            // --data-dir; empty: $XDG_DATA_HOME/slashbeat
  PlatformKind platform = PlatformKind::Android;  // --platform
  std::vector<std::string> overrides;             // --set KEY=VALUE
};

// Returns the resolved data directory.
std::string InstallPlatform(World& world, const PlatformConfig& config);
