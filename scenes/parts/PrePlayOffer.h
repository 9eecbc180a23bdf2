#pragma once
class BuyDoubleHP;
class GameCenter;
class GameObject;
class RhythmGameController;
class UseSword;

// The pre-play offer, up until the play starts: "MainUI" with one of two panels. The gold
// sword ("UseSword") is offered on the first play of a song and difficulty and every other
// one after, in endless mode, and always to owners of the permanent gold sword (it gives them
// theirs); the double health ("BuyDoubleHP") on the plays between (the 2nd, 4th, ...).
struct PrePlayOffer {
  GameObject* root = nullptr;  // "MainUI"
  UseSword* sword = nullptr;   // built either way: it holds the lanes' swords
  BuyDoubleHP* doubleHP = nullptr;
  bool carriesDoubleHP = false;

  bool isUp() const;
  // Plays without a boost, through the panel that is up.
  void StartPlain() const;
};

// The caller gives the gold-sword panel the lanes' swords and decides whether the offer waits
// for the player.
PrePlayOffer BuildPrePlay(GameObject* uiRoot, GameCenter* center, RhythmGameController* controller);
