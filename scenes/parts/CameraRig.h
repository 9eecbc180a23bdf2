#pragma once
// The play's camera rig: "CamRig" (the shake, CameraShake) holds "CamRot" (the lean into the
// track's bends, CamRotat), which holds "Main Camera" with its two kick clips
// ("CamShakeWeak", "CamShakeStrong", played by the lanes on a hit).
class Animation;
class Camera;
class GameObject;

struct CameraRig {
  GameObject* root = nullptr;  // "CamRig", made switched off
  Camera* camera = nullptr;
  Animation* kicks = nullptr;
};

CameraRig BuildCameraRig();
