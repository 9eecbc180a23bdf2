#pragma once
// Medals for near-perfect plays, in two places:
// - the medal panel, first of the play scene's result chain: switched on once a play has
//   ended, it awards and stores the medal of a finished level play of 98 % or more on the
//   song's medal tier, shows it with its name until the player continues, and otherwise
//   hands straight over to the next panel (`goldBoxPanel`);
// - the badge of a song-list item (`isItemUI`): the stored ordinary medal of the item's song
//   and, for songs of 4 or more stars, the expert medal of its best "d2" percentage.
// Codes: "None", "T" (bronze, 98), "Y" (silver, 99), "J1" (gold, 99.5), "J2" (99.8), "J3"
// (100). Stored as "NowLevelMedal" + song and "NowLevelMedalExp" + song. Main thread only.
#include <string>

#include "engine/core/Component.h"

class GameObject;
class RhythmGameController;
class UILabel;
class UITexture;
class UISprite;

class MedalControl : public Component {
 public:
  // Scene settings.
  RhythmGameController* rhythmGameController = nullptr;
  bool isItemUI = false;
  UITexture* hardMedal = nullptr;
  UITexture* expMedal = nullptr;
  GameObject* hardWing1 = nullptr;
  GameObject* hardWing2 = nullptr;
  UITexture* CriclItem = nullptr;  // a list item's ring
  UILabel* medal_Label = nullptr;
  UILabel* songName = nullptr;
  GameObject* GetMedalAnm = nullptr;  // the new-medal show, with its continue control
  GameObject* goldBoxPanel = nullptr;
  int musicID = 0;  // a list item's song (0: the item's MusicItem)

  float nowPer = 0, oldPer = 0;
  std::string nowMedalString, nowMedalStringExp, lastMedalString;
  // The pictures shown, by resource name under "Medal/" (empty: none set).
  std::string hardSprite, expSprite, ringSprite;

  // The medal code of a percentage: "" below 98.
  static std::string CodeFor(float percent);
  // "Bronze Medal", ... or, for the expert medal, "专家 青铜勋章", ...
  static std::string NameFor(const std::string& code, bool expert);

  // Switches on the next panel of the chain and this panel off.
  void SetNextStep();

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void RunPanel();
  void RunItem();
  void SetMedalPic(int song);
  bool ran_ = false;
};
