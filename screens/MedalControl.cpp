/*
 * Turns a percentage into a medal code and the code into pictures. A panel does this anew each
 * time it is enabled, through RunPanel, while a list item does it once, from Start through
 * RunItem. Both leave their result in nowMedalString or nowMedalStringExp, from which SetMedalPic
 * then picks the pictures, so the codes must be set before that call.
 */
#include "screens/MedalControl.h"

#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "screens/MusicItem.h"

using namespace UIKit;

// The bounds are tested from the highest down and the first one reached wins: 99.6 fails 100 and
// 99.8 and gives "J1".
std::string MedalControl::CodeFor(float p) {
  if (p >= 100) return "J3";
  if (p >= 99.8f) return "J2";
  if (p >= 99.5f) return "J1";
  if (p >= 99) return "Y";
  if (p >= 98) return "T";
  return "";
}

// The three gold codes share one name; another code, "None" and the empty one included, gives an
// empty name.
std::string MedalControl::NameFor(const std::string& code, bool expert) {
  if (code == "T") return expert ? "专家 青铜勋章" : "Bronze Medal";
  if (code == "Y") return expert ? "专家 白银勋章" : "Silver Medal";
  if (code == "J1" || code == "J2" || code == "J3") return expert ? "专家 黄金勋章" : "Gold Medal";
  return "";
}

void MedalControl::Start() {
  if (isItemUI) RunItem();
}

void MedalControl::OnEnable() {
  // Decided in the frame's timer phase: the chain may move on at once, switching this off.
  if (!isItemUI) Invoke("RunPanel", 0, [this] { RunPanel(); });
}

// Every way out without a new medal goes through SetNextStep; a plain return would leave the
// result chain standing still.
void MedalControl::RunPanel() {
  Show(GetMedalAnm, false);
  const PlayState* s = rhythmGameController ? &rhythmGameController->state() : nullptr;
  if (!s || !s->isPass) return SetNextStep();
  const int n = LevelData::GetNowMusicID();
  const std::string d = LevelData::GetNowLevelDiff();
  SetText(songName, "《" + CSV::GetInstance()->GetName(n) + "》");
  nowPer = s->PerGradeNum;
  // CodeFor gives an empty code below 98, so leaving here keeps an empty code from replacing a
  // stored medal.
  if (nowPer < 98) return SetNextStep();
  const int stars = CSV::GetInstance()->getInt(n, 3);
  const float lastPer = GameCenter::instance() ? GameCenter::instance()->lastPer : 0.0f;
  bool expert = false;
  // Songs of up to 3 stars earn the ordinary medal on "d2", songs of 4 or more on "d1", with "d2"
  // kept for the expert one. A 2-star song played on "d1" therefore earns nothing.
  if ((stars <= 3 && d == "d2") || (stars >= 4 && d == "d1")) {
    Show(hardMedal ? hardMedal->gameObject() : nullptr, true);
    Show(expMedal ? expMedal->gameObject() : nullptr, false);
  } else if (stars >= 4 && d == "d2") {
    Show(expMedal ? expMedal->gameObject() : nullptr, true);
    Show(hardMedal ? hardMedal->gameObject() : nullptr, false);
    expert = true;
  } else {
    return SetNextStep();
  }
  oldPer = lastPer;
  // Equalling the last percentage is not enough. Without a GameCenter lastPer is 0, so whatever
  // reached 98 passes.
  if (!(nowPer > lastPer)) return SetNextStep();
  const std::string code = CodeFor(nowPer);
  (expert ? nowMedalStringExp : nowMedalString) = code;
  SetText(medal_Label, NameFor(code, expert));
  const auto key = (expert ? PrefKeys::NowLevelMedalExp : PrefKeys::NowLevelMedal).At(n);
  lastMedalString = key.Get();
  // A better percentage within the same step shows nothing: 99.7 after 99.5 is "J1" both times.
  if (code == lastMedalString) return SetNextStep();
  // A new medal, better or worse than the stored one, replaces it.
  Log::Info("NEW SCORE 4");
  key.Set(code);
  Show(GetMedalAnm, true);
  // SetMedalPic only ever switches wings on, so those of an earlier showing have to go first.
  Show(hardWing1, false);
  Show(hardWing2, false);
  SetMedalPic(n);
}

void MedalControl::RunItem() {
  int m = musicID;
  if (m <= 0)
    if (MusicItem* item = GetComponent<MusicItem>()) m = item->musicID;
  if (m <= 0) return;
  const auto key = PrefKeys::NowLevelMedal.At(m);
  if (key.Has()) {
    nowMedalString = key.Get();
  } else {
    key.Set("None");
  }
  nowMedalStringExp.clear();
  if (CSV::GetInstance()->getInt(m, 3) >= 4) {
    // The expert badge is worked out from the best percentage and not from the stored code, which
    // is overwritten with the result. Below 98 the stored code stays untouched and only the
    // picture is hidden.
    const float p = PrefKeys::NowLevelPer.At(m, "d2").Get();
    if (p >= 98) {
      Show(expMedal ? expMedal->gameObject() : nullptr, true);
      nowMedalStringExp = CodeFor(p);
      PrefKeys::NowLevelMedalExp.At(m).Set(nowMedalStringExp);
    } else {
      Show(expMedal ? expMedal->gameObject() : nullptr, false);
    }
  } else {
    Show(expMedal ? expMedal->gameObject() : nullptr, false);
  }
  SetMedalPic(m);
}

void MedalControl::SetMedalPic(int song) {
  struct Pic {
    const char *code, *ordinary, *ring, *expert;
  };
  static const Pic kPics[] = {{"None", "HZ_None", "", ""},
                              {"T", "HZ_3", "", "HZ_3_2"},
                              {"Y", "HZ_2", "c_Yin", "HZ_2_2"},
                              {"J1", "HZ_995", "c_GLOD", "HZ_995_2"},
                              {"J2", "HZ_998", "c_GLOD", "HZ_998_2"},
                              {"J3", "HZ_100", "c_GLOD", "HZ_100_2"}};
  // The name is noted even when the picture fails to load; the texture is then cleared, so that
  // the previous medal does not stay on view.
  auto load = [](UITexture* t, std::string& shown, const std::string& name) {
    shown = name;
    if (t && !t->Load("Medal/" + name)) t->SetTexture(nullptr);
  };
  for (const Pic& p : kPics) {
    if (nowMedalString != p.code) continue;
    load(hardMedal, hardSprite, p.ordinary);
    if (nowMedalString == "J2") Show(hardWing1, true);
    if (nowMedalString == "J3") Show(hardWing2, true);
    // An empty ring name, as for "None" and "T", leaves the ring as it is.
    if (isItemUI && *p.ring) {
      load(CriclItem, ringSprite, p.ring);
      Show(CriclItem ? CriclItem->gameObject() : nullptr, true);
    }
  }
  if (CSV::GetInstance()->getInt(song, 3) < 4) return;
  for (const Pic& p : kPics)
    if (nowMedalStringExp == p.code && *p.expert) load(expMedal, expSprite, p.expert);
}

void MedalControl::SetNextStep() {
  Show(goldBoxPanel, true);
  gameObject()->SetActive(false);
}
