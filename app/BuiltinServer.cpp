#include "app/BuiltinServer.h"

#include <filesystem>
#include <memory>

#include "data/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "server/ScoreServer.h"


void StartBuiltinServerIfDefault(World& world, const std::string& dataDir) {
  Settings& settings = Settings::Current();
  if (settings.GetString(GameSettings::score_server.key) != "builtin") return;
  ScoreServerOptions o;
  o.host = "127.0.0.1";
  o.port = 0;
  o.db = "sqlite:" + dataDir + "/scores.sqlite";
  o.giftTableFiles["gift1"] = GameSettings::GiftTablePath(settings);
  o.threads = 4;
  o.eventThreads = 1;
  // Boards for the game's own songs only, when its song table is at hand.
  if (std::filesystem::exists(Resources::Root() + "/music.txt")) o.resDir = Resources::Root();
  o.clockOffsetSeconds = settings.GetInt("builtin_clock_offset");
  o.log = [](const std::string& line) { Log::Info("score server: " + line); };
  auto server = std::make_shared<ScoreServer>();
  std::string error;
  if (!server->Start(o, error)) {
    Log::Error("score server: the builtin server did not start: " + error);
    return;
  }
  settings.Set("score_server", server->url());
  world.SetService(server);
}
