#pragma once
// The main menu's top bar ("Top"): the stars ("star"), the diamonds ("coin"), the energy
// ("TiLi"), and the buttons that open the settings ("setBtn") and the gift codes ("giftBtn").
// The song's preview plays on "Top".
class AudioSource;
class GameObject;

struct MenuTopBar {
  GameObject* top = nullptr;
  AudioSource* preview = nullptr;
};

// The read-outs; the buttons come with the panels they open.
MenuTopBar BuildMenuTopBar(GameObject* ui);
void BuildSettingsButton(GameObject* top, GameObject* settings);
void BuildGiftButton(GameObject* top, GameObject* gifts);
