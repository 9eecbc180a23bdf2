#pragma once
// How the app wants the next play run: by a player, by the autoplay bot or by an input
// script, and what to do when it ends. Made by the app (HeadlessRun) or a test, filled in, and
// handed to the world before the play scene loads:
//
//   auto session = std::make_shared<PlaySession>();
//   session->autoplay = true;
//   PlaySession::Use(world, session);
//
// The play scene sees it as its PlayRunHooks; the bot or the script player is added from the
// fields as they are when the scene is built. Without one a play is a player's.
#include <memory>
#include <vector>

#include "app/InputScript.h"
#include "play/PlayRunHooks.h"

class World;

struct PlaySession : PlayRunHooks {
  bool autoplay = false;
  bool useScript = false;
  std::vector<ScriptedPress> script;

  PlaySession();
  // The presser hook refers to this object: a session is shared, never copied.
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // Makes `session` the one the play scenes of `world` read.
  static void Use(World& world, std::shared_ptr<PlaySession> session);
};
