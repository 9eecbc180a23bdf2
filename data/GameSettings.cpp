/*
 * Gives the platform layer the game's settings and input actions: Configure passes Declare on as a
 * callback, and BindDefaultKeys runs the same Declare on a Settings of its own.
 */
#include "data/GameSettings.h"

#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"

namespace GameSettings {

void Declare(Settings& settings) {
  for (const SettingInfo& s :
       {score_server, gift_table, time_site, builtin_clock_offset, page_site, company_name, company_address,
        ad_load_delay, ad_fill_rate, ad_video_seconds, ad_video, ad_test_panel, billing_connect_delay, billing_answer,
        billing_fail, audio_buffer_frames, audio_sample_rate, frame_rate, dev_audio_panel})
    settings.Declare(s);
  for (const InputActionInfo& a : {lane1, lane2, pause, fullscreen, puzzle_rotate_left, puzzle_rotate_right}) settings.DeclareAction(a);
}

std::string GiftTablePath(const Settings& settings) {
  const std::string table = settings.GetString(gift_table.key);
  // A configured path is returned as written, not joined to the resource root.
  return table.empty() ? Resources::Root() + "/gifts/gift1.txt" : table;
}

void BindDefaultKeys(InputSystem& input) {
  Settings settings;
  // Must come before ApplyKeyBindings: until then this fresh Settings holds none of the game's
  // actions.
  Declare(settings);
  settings.ApplyKeyBindings(input);
}

void Configure(PlatformConfig& config) {
  config.appName = kDataFolderName;
  config.declareSettings = Declare;
}

}  // namespace GameSettings
