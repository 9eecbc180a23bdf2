/*
 * Builds the camera as three nested objects, so that the shake, the lean and the kicks each move a
 * transform of their own and add up instead of overwriting one another. The caller gets the root,
 * the camera and the kick player.
 */
#include "scenes/parts/CameraRig.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Animation.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/UITheme.h"
#include "play/CamRotat.h"
#include "play/CameraShake.h"
#include "scenes/art/ArtBasics.h"

using namespace Art;

CameraRig BuildCameraRig() {
  GameObject* rig = MakeRoot("CamRig");
  rig->AddComponent<CameraShake>();
  GameObject* rot = MakeObject("CamRot", rig);
  // The bends lean the view at most 8 degrees, so a long turn never tips the track over.
  rot->AddComponent<CamRotat>()->maxBendLean = 8;
  GameObject* camGo = MakeObject("Main Camera", rot, kEye);
  camGo->tag = "MainCamera";
  camGo->transform().localEulerAngles = {kEyePitch, 0, 0};
  Camera* cam = camGo->AddComponent<Camera>();
  cam->fieldOfView = kFieldOfView;
  cam->farClipPlane = 260;
  cam->backgroundColor = UITheme::Current().sky;
  Animation* kicks = camGo->AddComponent<Animation>();
  auto weak = std::make_shared<AnimationClip>("CamShakeWeak");
  // The keys are whole local positions, not offsets, so their first and last must agree with kEye
  // or a kick would leave the camera displaced. This one drops 0.08 and pulls back 0.12 within
  // 0.05 s.
  weak->AddVectorKeys("", AnimationProperty::Position,
                      {{0, {0, 4.2f, -7.5f}}, {0.05f, {0, 4.12f, -7.62f}}, {0.15f, {0, 4.2f, -7.5f}}});
  kicks->AddClip(weak);
  auto strong = std::make_shared<AnimationClip>("CamShakeStrong");
  strong->AddVectorKeys("", AnimationProperty::Position,
                        {{0, {0, 4.2f, -7.5f}}, {0.05f, {0, 4.02f, -7.8f}}, {0.18f, {0, 4.2f, -7.5f}}});
  kicks->AddClip(strong);
  return {rig, cam, kicks};
}
