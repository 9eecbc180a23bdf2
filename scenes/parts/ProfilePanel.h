#pragma once
// The player's profile on the main menu: the badge "UIUserBtn" (icon and name) and the panel
// template "UI/UISetUser" it opens (the name field "nameInput", the icons "icon1" ..
// "icon15", "closeBtn"). Used by the scene builders only.
class GameObject;
class UIUser;

// Registers the template "UI/UISetUser" in the current world (a panel drawn above the menu's
// other panels); UISetUser::Show builds it under "UI Root" on the first opening.
void RegisterProfileTemplate();
// The badge under `top` at (x, y); registers the template too.
UIUser* BuildProfileBadge(GameObject* top, float x, float y);
