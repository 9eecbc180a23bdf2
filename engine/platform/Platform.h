#pragma once
// Installs every platform service into a world, the way the desktop game does at start-up:
// settings, preference store, device, input, HTTP and the host bridge.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Device.h"

class Settings;
class World;

struct PlatformConfig {
  // The program's folder under the user's data directory ($XDG_DATA_HOME/<appName>).
  std::string appName;
  std::string dataDir;                            // --data-dir; empty: the folder above
  PlatformKind platform = PlatformKind::Android;  // --platform
  std::vector<std::string> overrides;             // --set KEY=VALUE
  // Declares the program's settings and input actions (Settings::Declare, DeclareAction).
  std::function<void(Settings&)> declareSettings;
};

// Returns the resolved data directory.
std::string InstallPlatform(World& world, const PlatformConfig& config);
