#pragma once
// The game's deployment and device settings, its input actions with their default keys, and
// the name of its folder in the user's data directory: declared here, once, for the platform
// layer to load (docs/settings.md lists them for players and deployers). Readers name a
// setting by its declaration: Settings::Current().GetString(GameSettings::score_server.key).
#include "engine/platform/Settings.h"

struct PlatformConfig;

namespace GameSettings {

// The game's folder under $XDG_DATA_HOME (or ~/.local/share) and the window's title.
inline constexpr const char* kDataFolderName = "slashbeat";
inline constexpr const char* kWindowTitle = "Slashbeat";

// Online services. The .invalid addresses never resolve: a deployment sets its own.
inline constexpr SettingInfo score_server{
    "score_server", "builtin",
    "base address of the score server (scheme, host, port; no trailing slash), or builtin: the game's own "
    "server on loopback, keeping the boards in the data directory"};
inline constexpr SettingInfo gift_table{
    "gift_table", "", "gift table file (public,private,group per line); empty: the development table"};
// The gift table used while "gift_table" is empty: the development table that the build puts
// into the resource folder (gifts/gift1.txt), wherever the resources are.
std::string GiftTablePath(const Settings& settings);
inline constexpr SettingInfo time_site{
    "time_site", "score_server",
    "address whose Date response header gives the server time (any HTTPS site serves), or score_server: the "
    "score server's (the builtin one while score_server is builtin)"};
inline constexpr SettingInfo builtin_clock_offset{
    "builtin_clock_offset", "0",
    "seconds the builtin score server's clock runs ahead of the real time (demonstrations and tests of time "
    "passing while the game is closed)"};
inline constexpr SettingInfo page_site{"page_site", "https://pages.slashbeat.invalid",
                                       "scheme and host of the agreement and privacy pages"};
inline constexpr SettingInfo company_name{"company_name", "Slashbeat Placeholder Company",
                                          "operating company's name, shown in the agreement pages"};
inline constexpr SettingInfo company_address{"company_address", "Placeholder Street 1, Placeholder Town",
                                             "operating company's registered address"};

// The audio device.
inline constexpr SettingInfo audio_buffer_frames{"audio_buffer_frames", "256", "audio device buffer, in sample frames"};
inline constexpr SettingInfo audio_sample_rate{"audio_sample_rate", "48000", "audio device sample rate, in Hz"};
inline constexpr SettingInfo frame_rate{"frame_rate", "60",
                                        "frames per second when the display does not pace them (30, 60, 90 or 120)"};

// Development tools.
inline constexpr SettingInfo dev_audio_panel{
    "dev_audio_panel", "0",
    "1: the play screen shows the low-latency audio bench (development): buttons for every player operation and a "
    "read-out"};

// The desktop ad network (hosts/DesktopAdHost).
inline constexpr SettingInfo ad_load_delay{"ad_load_delay", "2",
                                           "desktop ad network: seconds of game time until a requested ad is ready (0 to 600)"};
inline constexpr SettingInfo ad_fill_rate{"ad_fill_rate", "100",
                                          "desktop ad network: percent of ad loads that get an ad (0 to 100); the rest fail"};
inline constexpr SettingInfo ad_video_seconds{"ad_video_seconds", "5",
                                              "desktop ad network: length of a video's countdown, in seconds"};
inline constexpr SettingInfo ad_video{
    "ad_video", "player",
    "desktop ad network: player (the player watches, skips or closes; headless runs watch to the end), "
    "complete (every video is watched to the end), skip (every video is skipped), fail (no ad ever loads)"};
inline constexpr SettingInfo ad_test_panel{
    "ad_test_panel", "0",
    "1: the developers' ad test panel (an ADS tab at the left edge: load and show each kind of ad)"};

// The desktop billing service (hosts/DesktopBillingHost).
inline constexpr SettingInfo billing_connect_delay{
    "billing_connect_delay", "1", "desktop billing: seconds of game time a connection takes (0 to 600)"};
inline constexpr SettingInfo billing_answer{
    "billing_answer", "player",
    "desktop billing: who answers the purchase card: player (the player presses Buy or Cancel; headless runs "
    "without a UI script buy), buy, cancel, fail (the store reports an error)"};
inline constexpr SettingInfo billing_fail{
    "billing_fail", "none",
    "desktop billing: none, connect (every connection attempt fails), throw (every connection-state call "
    "throws), decline (the store declines every purchase), crash_on_ack (the process is killed when a purchase is "
    "acknowledged, before the store records it: for tests of a crash between a grant and its acknowledgement)"};

// Input actions: the lanes read "lane1" and "lane2"; each key list is a setting.
inline constexpr InputActionInfo lane1{"lane1", "key_lane1", "F,LeftArrow",
                                       "keys that play lane 1 (left), comma-separated key names"};
inline constexpr InputActionInfo lane2{"lane2", "key_lane2", "J,RightArrow", "keys that play lane 2 (right)"};
inline constexpr InputActionInfo pause{"pause", "key_pause", "Escape", "keys that pause"};
inline constexpr InputActionInfo fullscreen{"fullscreen", "key_fullscreen", "F11", "keys that toggle fullscreen"};
inline constexpr InputActionInfo puzzle_rotate_left{"puzzle_rotate_left", "key_puzzle_rotate_left", "Q",
                                                    "keys that turn the front puzzle piece left"};
inline constexpr InputActionInfo puzzle_rotate_right{"puzzle_rotate_right", "key_puzzle_rotate_right", "W",
                                                     "keys that turn the front puzzle piece right"};

// Declares every setting and action above, in this order.
void Declare(Settings& settings);

// Binds every action to its declared default keys (runs without a settings file: tests, tools).
void BindDefaultKeys(InputSystem& input);

// The game's folder name and declarations, for InstallPlatform.
void Configure(PlatformConfig& config);

}  // namespace GameSettings
