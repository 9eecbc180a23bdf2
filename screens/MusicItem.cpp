#include "screens/MusicItem.h"

#include <algorithm>
#include <cmath>

#include "data/CSV.h"
#include "data/FixedData.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/SpringPanel.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "screens/CoverPictures.h"
#include "screens/SetBGPic.h"
#include "screens/StartGameButtons.h"
#include "screens/UIJeiSuan.h"

using namespace UIKit;

namespace {
// The preview of a newly centred song reaches full volume in under a second (0.02 a frame at
// 60 frames a second): a player browsing the list hears each song at once.
constexpr float kPreviewFadeInPerSecond = 1.2f;
// The cover is asked for while the item is within this world distance of the centre (about
// five items either side: ahead of any swipe) and let go beyond the second.
constexpr float kCoverNear = 2.4f;
constexpr float kCoverFar = 4.0f;
// Within this world distance of the centre the item's panel draws it (about two items either
// side, past the canvas's edge); beyond it the item is wholly unseen.
constexpr float kShownDistance = 1.1f;
}  // namespace

int MusicItem::TrialPlaysNeeded(int n) { return FixedData::TrialPlaysNeeded(n); }

void MusicItem::Start() {
  CSV& table = *CSV::GetInstance();
  const std::string name = table.getString(musicID, 2);
  coverPath_ = "Cover/" + name;
  if (GameObject* disc = Child(gameObject(), "movePan")) discTween_ = disc->GetComponent<UITweener>();
  discLabel_ = LabelAt(gameObject(), "movePan/di");
  SetText(discLabel_, std::to_string(musicID));
  swipeSound_ = GetComponent<AudioSource>();
  locked_ = Child(gameObject(), "locked");
  if (GameObject* root = GameObject::Find("UI Root")) {
    buyMusic_ = Child(root, "buyMusic");
    blackBG_ = Child(root, "blackBG");
    if (GameObject* top = Child(root, "Top")) preview_ = top->GetComponent<AudioSource>();
  }
  panel_ = GetComponent<UIPanel>();
  if (discTween_) discTween_->SetEnabled(false);
  unlockStarNum = table.getInt(musicID, 8);
  SetText(unlockStarNumLable, std::to_string(unlockStarNum));
  LockSetUp();
  CoinNumNeed = StartGameButtons::Price(musicID);
  SetText(coinNumLabel, std::to_string(CoinNumNeed));
  swith = true;
  started_ = true;
}

void MusicItem::LockSetUp() {
  unlockType = CSV::GetInstance()->getInt(musicID, 9);
  ADAllTimes = TrialPlaysNeeded(musicID);
  LevelData::SetADUnlockAllTime(musicID, float(ADAllTimes));
  if (unlockType == 1) {
    Show(starUnlock, true);
    Show(AD_Unlock, false);
    if (LockBG) LockBG->color = {0, 0.1f, 0.15f, LockBG->color.a};
    UIJeiSuan* panel = UIJeiSuan::instance();
    const int stars = panel ? panel->totalNowStar : 0;
    if (stars >= unlockStarNum && LevelData::GetMusicUnlocked(musicID) != 1) LevelData::SetMusicUnlocked(musicID, 1);
  } else if (unlockType == 2) {
    Show(starUnlock, false);
    Show(AD_Unlock, true);
    if (LockBG) LockBG->color = {0.32f, 0.1f, 0.3f, LockBG->color.a};
    ADSinglePer = LevelData::GetADUnlockPer(musicID) / float(ADAllTimes);
    if (ADPerSlider) ADPerSlider->SetValue(ADSinglePer);
    SetText(unlockPerLabel, WholeNumber(double(std::clamp(ADSinglePer, 0.0f, 1.0f)) * 100) + "%");
  } else {
    Show(starUnlock, false);
    Show(AD_Unlock, false);
  }
}

void MusicItem::Update() {
  if (!started_) return;
  const float x = transform().position().x;
  const bool shown = x > -kShownDistance && x < kShownDistance;
  if (panel_) panel_->SetEnabled(shown);
  UpdateCover(std::fabs(x));
  SetAway(!shown);
  // Unseen, an item does only what the rest of the list relies on (the block it opens) and
  // leaves the centre behind; its look is brought up to date in the frame it comes back.
  if (shown || IsBlockOpener()) isUnlocked = LevelData::GetMusicUnlocked(musicID) == 1;
  if (IsBlockOpener()) OpenNextBlock();
  if (!shown) {
    LeaveCentre();
    return;
  }
  // Songs beyond the open range show their lock whatever the flag says.
  const bool open = musicID <= UserData::MaxCanTryLevel();
  Show(locked_, !isUnlocked || !open);
  Show(flashLight, isUnlocked && open);

  const float dt = Time::deltaTime();
  if (StartGameButtons::isIntoGame() && isUnlocked && LevelData::GetNowMusicID() == musicID) {
    if (!isin) {
      isin = true;
      if (discTween_) lastAngle = discTween_->transform().localEulerAngles.z;
      if (panel_) panel_->depth = 5;
    }
    scaleMe += 3 * dt;
    if (preview_) preview_->SetVolume(std::max(0.0f, preview_->volume() - 0.2f * dt));
  } else {
    scaleMe = std::clamp(1 - std::fabs(0.8f * x), 0.1f, 1.0f);
    if (preview_ && LevelData::GetNowMusicID() == musicID && preview_->volume() < 1)
      preview_->SetVolume(std::min(1.0f, preview_->volume() + kPreviewFadeInPerSecond * dt));
  }
  transform().localScale = {scaleMe, scaleMe, 1};
  if (partSysFlash) partSysFlash->transform().localScale = {scaleMe, scaleMe, 1};

  if (x > -0.2f && x < 0.2f) {
    swith2 = true;
    if (swith) BecomeCurrent();
  } else {
    LeaveCentre();
  }
}

void MusicItem::OpenNextBlock() {
  const int max = UserData::MaxCanTryLevel();
  if (max < FixedData::MAXLevelCanOpen() && isUnlocked && max < musicID + 4) UserData::MaxCanTryLevel(musicID + 4);
}

void MusicItem::LeaveCentre() {
  swith = true;
  if (!swith2) return;
  if (discTween_) {
    discTween_->SetEnabled(false);
    discTween_->Sample(0);
  }
  swith2 = false;
}

void MusicItem::SetAway(bool away) {
  if (away == away_) return;
  away_ = away;
  const std::vector<GameObject*>& children = gameObject()->children();
  if (away) {
    childrenShown_.assign(children.size(), false);
    for (size_t i = 0; i < children.size(); ++i) {
      childrenShown_[i] = children[i]->activeSelf();
      children[i]->SetActive(false);
    }
  } else {
    for (size_t i = 0; i < children.size() && i < childrenShown_.size(); ++i) children[i]->SetActive(childrenShown_[i]);
  }
}

void MusicItem::UpdateCover(float distance) {
  if (!coverPic) return;
  if (distance > kCoverFar) {
    if (coverAsked_) coverPic->SetTexture(nullptr);
    coverAsked_ = coverDone_ = false;
    return;
  }
  if (coverDone_ || (distance > kCoverNear && !coverAsked_)) return;
  coverAsked_ = true;
  CoverPictures::State state = CoverPictures::State::Pending;
  std::shared_ptr<Texture> tex = CoverPictures::Get(coverPath_, &state);
  if (state == CoverPictures::State::Pending) return;
  coverPic->SetTexture(tex);  // a missing cover leaves the picture empty
  coverDone_ = true;
}

void MusicItem::BecomeCurrent() {
  swith = false;
  if (StartGameButtons::isIntoGame()) return;
  LevelData::SetNowMusicID(musicID);
  if (swipeSound_ && swipeSound_->clip()) swipeSound_->Play();
  const std::string name = CSV::GetInstance()->getString(musicID, 2);
  if (preview_) {
    // The provider makes the clip on first use; a song without one leaves the preview silent.
    std::shared_ptr<AudioClip> clip = AudioClips::Get("Music/" + name);
    Log::Info("songName" + (clip ? clip->name() : std::string("(none)")));
    preview_->SetClip(clip);
    preview_->SetVolume(0);
    if (clip) {
      preview_->SetTime(float(CSV::GetInstance()->getInt(musicID, 4)));
      preview_->Play();
    }
  }
  if (SetBGPic* bg = SetBGPic::instance()) bg->SetPic(musicID);
  if (discTween_) {
    discTween_->ResetToBeginning();
    discTween_->SetEnabled(true);
  }
  UIJeiSuan::SetIsIn(true);
}

void MusicItem::MusicItemUI() {
  // A tap on a song away from the centre brings it there.
  if (LevelData::GetNowMusicID() != musicID && gameObject()->parent()) {
    if (GameObject* list = gameObject()->parent()->parent())
      if (SpringPanel* spring = list->GetComponent<SpringPanel>()) {
        spring->target = {-transform().localPosition.x, 0, 0};
        spring->SetEnabled(true);
        return;
      }
  }
  if (LevelData::GetMusicUnlocked(musicID) == 1) {
    Show(blackBG_, true);
    Replay(blackBG_);
  } else {
    Show(buyMusic_, true);
    Replay(buyMusic_);
  }
}
