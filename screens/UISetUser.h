#pragma once
// The profile panel ("UISetUser"): the player's name field and a grid of the 15 icons. The
// name is stored while it is typed (cut to PlayerProfile::kNameLimit); pressing an icon
// stores its number. One panel serves every opening: Show() reuses the one already under
// "UI Root" and only builds it from the template "UI/UISetUser" the first time.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"

class GameObject;
class UIInput;
class UITexture;

class UISetUser : public Component {
 public:
  UITexture* userIcon = nullptr;
  UIInput* nameInput = nullptr;
  GameObject* iconContainer = nullptr;
  // The template of one choice, kept switched off; iconFactory builds its copies (a picture
  // with a button, "icon1" .. "icon15").
  GameObject* iconPrefab = nullptr;
  Resources::Factory iconFactory;
  // The grid: `columns` choices a row, `cell` virtual pixels apart, from the container's origin.
  int columns = 5;
  float cell = 112;
  // A ring moved onto the chosen icon (a sibling of the container, so rebuilding the grid
  // keeps it); may be null.
  GameObject* selectedMark = nullptr;

  // Opens the panel; returns it (null when there is no "UI Root" or no template).
  static UISetUser* Show();
  void Hide();
  void OnConfirmName();

 protected:
  void Update() override;

 private:
  bool listening_ = false;
  bool hooked_ = false;
  int shownIcon_ = 0;
  void _Show();
  void ShowChosen(int icon);
  Vector3 CellPosition(int icon) const;
};
