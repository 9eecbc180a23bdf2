#include "app/BuiltinServer.h"

#include <filesystem>
#include <memory>

#include "data/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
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
  const std::string file = dataDir + "/scores.sqlite";
  o.db = "sqlite:" + file;
  o.giftTableFiles["gift1"] = GameSettings::GiftTablePath(settings);
  o.threads = 4;
  o.eventThreads = 1;
  // Boards for the game's own songs only, when its song table is at hand.
  if (std::filesystem::exists(Resources::Root() + "/music.txt")) o.resDir = Resources::Root();
  o.clockOffsetSeconds = settings.GetInt("builtin_clock_offset");
  o.log = [](const std::string& line) { Log::Info("score server: " + line); };
  auto server = std::make_shared<ScoreServer>();
  std::string error;
  // SQLite would open a FIFO or a device there and wait on it for good.
  for (const char* suffix : {"", "-wal", "-shm"})
    if (error.empty() && !RegularFile::AbsentOrRegular(file + suffix))
      error = file + suffix + " is " + RegularFile::kNotRegular;
  if (!error.empty() || !server->Start(o, error)) {
    // The setting stays "builtin": the score client and the server clock then know there is
    // no server to ask, as without a network.
    Log::Error("score server: the builtin server did not start: " + error + "; the boards are offline");
    return;
  }
  settings.Set("score_server", server->url());
  world.SetService(server);
}
