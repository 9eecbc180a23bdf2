// rank_demo: the rank board after a few plays, rendered offscreen to a PNG.
//   rank_demo OUT.png [RES_DIR]
// Starts a score server on loopback over a throw-away SQLite file, uploads a handful of plays
// of song 3 (the device's own player in 12th place), opens the board and writes the picture
// once both answers are in.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/SavedDataHooks.h"
#include "data/UserData.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Http.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISystem.h"
#include "online/RankPanel.h"
#include "online/rank.h"
#include "server/ScoreServer.h"

// Returns 2 for bad usage and 1 when the store or the server cannot start. The order matters:
// scores are seeded, the server starts, the world and its settings are set up, and only then is
// the board shown, which sends the requests.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: rank_demo OUT.png [RES_DIR]\n");
    return 2;
  }
  if (argc > 2) Resources::SetRoot(argv[2]);
  // mkdtemp writes the generated name over the X's, so the template must be a writable array.
  char tmpl[] = "/tmp/sb-rank-demo-XXXXXX";
  const std::string dir = mkdtemp(tmpl);

  std::string error;
  {
    auto store = ScoreStore::Open("sqlite:" + dir + "/scores.sqlite", error);
    if (!store) {
      std::fprintf(stderr, "rank_demo: %s\n", error.c_str());
      return 1;
    }
    const char* names[] = {"Nova",  "Kestrel", "Zoë",   "Ravi",  "Mika",   "Tomasz", "Aiyana",
                           "Lucía", "Jun",     "Oskar", "Priya", "Device", "Hanna",  "Bram"};
    // Scores fall strictly as i grows, so the place is i + 1: i = 11 gives 98000 - 40700 - 10890 =
    // 46410, the 12th. Its icon is 1 + 55 % 13 = 4, and all icons stay within 1..13.
    for (int i = 0; i < 14; ++i)
      store->Upload("level3", i == 11 ? "demo-device" : "p" + std::to_string(i), names[i],
                    98000 - i * 3700 - i * i * 90, 1 + (i * 5) % 13);
  }
  ScoreServer server;
  ScoreServerOptions o;
  o.port = 0;
  o.db = "sqlite:" + dir + "/scores.sqlite";
  o.log = [](const std::string&) {};
  if (!server.Start(o, error)) {
    std::fprintf(stderr, "rank_demo: %s\n", error.c_str());
    return 1;
  }

  auto clock = std::make_unique<SteppedClock>();
  // Kept for Advance, since the clock itself moves into the world on the next line.
  SteppedClock* stepped = clock.get();
  World world(std::move(clock));
  PlatformConfig platform;
  platform.dataDir = dir;
  InstallPlatform(world, platform);
  // Has to be set before the first NetScore is made, which takes its address from here. The device
  // id below is the one seeded in 12th place.
  Settings::Current().Set("score_server", server.url());
  SavedDataHooks::Current().deviceUniqueIdentifier = [] { return std::string("demo-device"); };
  UserData::userName("You");
  UISystem* ui = UISystem::Install(world);
  // A shared_ptr without an owner: the draw list belongs to the UI system and must not be deleted
  // through the service.
  world.SetService<UIDrawList>(
      std::shared_ptr<UIDrawList>(std::shared_ptr<void>(), const_cast<UIDrawList*>(&ui->drawList())));
  RendererOptions ro;
  ro.mode = RenderMode::Offscreen;
  ro.width = 540;
  ro.height = 960;
  std::shared_ptr<Renderer> renderer = Renderer::Install(world, ro);
  ui->SetScreenSize(renderer->width(), renderer->height());

  CSV::GetInstance()->loadFile();
  LevelData::SetNowMusicID(3);
  GameObject* root = UIRoot::Create("UI Root");
  rank* board = BuildRankPanel(root);
  board->gameObject()->SetActive(true);

  int frame = 0;
  // Runs at least 3 frames and at most 600, which is 10 s of stepped time. The sleep gives the
  // server real time to answer, as stepping the clock does not wait.
  for (; frame < 600 && (Http::Current().inFlight() > 0 || frame < 3); ++frame) {
    stepped->Advance(1.0 / 60);
    world.Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  renderer->RequestScreenshot(argv[1], world.time().frameCount + 1);
  for (int i = 0; i < 3; ++i) {
    stepped->Advance(1.0 / 60);
    world.Frame();
  }
  // itemList holds only the top rows, so with both answers in this prints 10, not counting the
  // player's own row below them.
  std::printf("rank_demo: %zu rows, wrote %s\n", board->itemList.size(), argv[1]);
  server.Stop();
  std::filesystem::remove_all(dir);
  return 0;
}
