/*
 * Eases two values towards band 3 of the music each frame: L_Alpha feeds the alpha of the lights,
 * offset_ the scale of the grade picture. Start sets the badge and, a second later, switches off a
 * collider.
 */
#include "screens/MainUI.h"

#include <algorithm>

#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIWidget.h"
#include "play/AudioPeer.h"

void MainUI::Start() {
  UIKit::Show(redDot, false);
  Invoke("OpenColl", 1.0f, [this] {
    if (blackColl)
      if (UICollider* c = blackColl->GetComponent<UICollider>()) c->SetEnabled(false);
  });
  if (PrefKeys::puzzleRedDotOpen.Get() == 1) UIKit::Show(redDot, true);
}

void MainUI::Update() {
  const float b = AudioPeer::FreqBand(3);
  const float dt = Time::deltaTime();
  // At 60 frames a second the factor is 0.5, so half the gap closes each frame; the cap at 1 keeps
  // a long frame from overshooting.
  L_Alpha += (0.3f * b + 0.1f - L_Alpha) * std::min(1.0f, 30 * dt);
  for (UIWidget* w : lightCenter)
    if (w && w->gameObject()->activeInHierarchy()) w->SetAlpha(L_Alpha);
  const Vector3 target{0, 0.1f * std::clamp(b, 0.0f, 1.0f), 0};
  const float f = std::min(1.0f, 20 * dt);
  offset_ = {offset_.x + (target.x - offset_.x) * f, offset_.y + (target.y - offset_.y) * f,
             offset_.z + (target.z - offset_.z) * f};
  // Checked every frame, so the entry also goes when the flag is set while the menu is open.
  if (lottery && lottery->activeSelf() && PrefKeys::RemoveAwardAd.Get() == 1) lottery->SetActive(false);
  if (gradePic) gradePic->transform().localScale = {0.8f + offset_.x, 0.8f + offset_.y, 0.8f + offset_.z};
}
