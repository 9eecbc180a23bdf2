#pragma once
// The main menu's background: the current song's cover ("BG", with its SetBGPic), dimmed,
// over a shade of the same colour ("Shade") where the cover does not reach, and the glow that
// breathes with the music ("lightCenter1"), returned for the menu's decoration to drive.
class GameObject;
class UISprite;

UISprite* BuildMenuBackground(GameObject* ui);
