/*
 * Keeps one cover request in pending_ and retries it from Update until CoverPictures reports an
 * outcome; a newer SetPic simply replaces the request still waiting.
 */
#include "screens/SetBGPic.h"

#include "data/CSV.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/ui/UITexture.h"
#include "screens/CoverPictures.h"

SetBGPic* SetBGPic::instance() { return FindSingleton<SetBGPic>(); }

void SetBGPic::Awake() { RegisterSingleton<SetBGPic>(this); }

void SetBGPic::SetPic(int ID) {
  pending_ = "Cover/" + CSV::GetInstance()->getString(ID, 2);
  Show();
}

void SetBGPic::Update() {
  if (!pending_.empty()) Show();
}

void SetBGPic::Show() {
  UITexture* texture = GetComponent<UITexture>();
  if (!texture) return;
  CoverPictures::State state = CoverPictures::State::Pending;
  std::shared_ptr<Texture> tex = CoverPictures::Get(pending_, &state);
  if (state == CoverPictures::State::Pending) return;  // the last picture stays until then
  texture->SetTexture(tex);
  // Cleared on any outcome but Pending, so a failed cover is not asked for again each frame.
  pending_.clear();
}
