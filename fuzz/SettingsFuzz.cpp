// The settings file on any text: applied or reported, and every setting still reads back (as
// a text, and as a number where one is asked for).
#include <string_view>

#include "data/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Log::SetEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Settings settings;
  GameSettings::Declare(settings);
  settings.ApplyFileText(text, "fuzz");
  for (const SettingInfo& s : settings.Known()) {
    (void)settings.GetString(s.key);
    (void)settings.GetInt(s.key);
  }
  Log::Clear();
  return 0;
}
