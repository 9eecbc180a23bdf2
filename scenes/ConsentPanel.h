#pragma once
// The consent panel of the start scene: "UserDataGuide" (its first child "View" is what shows)
// on a UI root of its own, with the text "textSelector_B" and its "agreement" and "privacy"
// links, "btnAgree", "btnDisAgree" and the version label "version". `onAgreed` runs once the
// player agreed. Returns the panel's object.
#include <functional>

class GameObject;

GameObject* BuildConsentPanel(std::function<void()> onAgreed);
