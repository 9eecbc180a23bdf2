/*
 * Attaches the platform services to a world in a fixed order, resolving the data directory first
 * because settings, preferences and device are all given the same resolved path.
 */
#include "engine/platform/Platform.h"

#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Http.h"
#include "engine/platform/Input.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SqlitePreferenceStore.h"

std::string InstallPlatform(World& world, const PlatformConfig& config) {
  const std::string dir = ResolveDataDirectory(config.dataDir, config.appName);
  InstallInput(world);
  InstallSettings(world, dir, config.overrides, config.declareSettings);
  InstallPreferences(world, dir);
  InstallDevice(world, dir, config.platform);
  InstallHttp(world);
  InstallHostBridge(world);
  return dir;
}
