#pragma once
// The keys of the main menu, the swipe snap and the tap that centres an item: the left and
// right arrows move the list by a song, Return starts the centred one, Escape closes whatever
// panel is open. Lives on "MainUI" with the menu's decoration.
#include <vector>

#include "engine/core/Component.h"

class GameObject;
class SpringPanel;
class StartGameButtons;
class UIScrollView;

class MainMenuNav : public Component {
 public:
  SpringPanel* spring = nullptr;
  UIScrollView* scroll = nullptr;
  StartGameButtons* start = nullptr;
  GameObject* settings = nullptr;
  GameObject* buyMusic = nullptr;
  GameObject* buyTiLi = nullptr;
  // Panels over the list (the rank board, the gift codes): Escape closes them.
  std::vector<GameObject*> overlays;
  // Panels over the list that close themselves (the lottery, never mid-spin).
  std::vector<GameObject*> modals;

  // Springs the list to centre `song` (clamped to the table).
  void CentreOn(int song);
  // The song nearest the centre where the list is now.
  int NearestSong() const;

 protected:
  void Start() override;
  void Update() override;
};
