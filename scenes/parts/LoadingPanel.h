#pragma once
// The panel between the menu and a play ("loadingUI", with its Loading): the tier about to be
// played and a tip. Built on; the caller switches it off.
class GameObject;
class Loading;

Loading* BuildLoadingPanel(GameObject* ui);
