/*
 * Supplies the hook that builds the object pressing the lanes for a play, and registers the
 * session with the world as its PlayRunHooks service.
 */
#include "app/PlaySession.h"

#include "app/AutoPlayBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

PlaySession::PlaySession() {
  addPresser = [this](RhythmGameController& controller) -> GameObject* {
    // Autoplay wins when both flags are set. The object is returned still inactive, with its
    // controller already filled in.
    if (autoplay) {
      GameObject* go = GameObject::Create("AutoPlay");
      go->SetActive(false);
      go->AddComponent<AutoPlayBot>()->gameController = &controller;
      return go;
    }
    if (useScript) {
      GameObject* go = GameObject::Create("InputScript");
      go->SetActive(false);
      InputScriptPlayer* player = go->AddComponent<InputScriptPlayer>();
      player->gameController = &controller;
      player->presses = script;
      return go;
    }
    return nullptr;
  };
}

void PlaySession::Use(World& world, std::shared_ptr<PlaySession> session) {
  world.SetService<PlayRunHooks>(std::move(session));
}
