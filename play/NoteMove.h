#pragma once
// The look of a note, on a child of it: one coloured box shown out of many, a fly-in curve
// from the side and from above, a random spin, a random sway clip and two shadows.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Animation;
class TweenRotation;
class Transform;
class GameObject;

class NoteMove : public Component {
 public:
  Transform* fatherTran = nullptr;
  Transform* sonTran = nullptr;
  TweenRotation* sonTR = nullptr;
  Animation* SonAnm = nullptr;
  Animation* NoteAnm = nullptr;
  Transform* shadow1 = nullptr;
  Transform* shadow2 = nullptr;
  Transform* BoxRed = nullptr;
  Transform* BoxBlue = nullptr;
  Transform* BoxPink = nullptr;
  Transform* BoxGreen = nullptr;
  Transform* BoxPurple = nullptr;
  Transform* BoxYellow = nullptr;
  Transform* BoxGold = nullptr;
  Transform* longRed = nullptr;
  Transform* longBlue = nullptr;
  Transform* LongPink = nullptr;
  Transform* LongGreen = nullptr;
  Transform* LongPurple = nullptr;
  Transform* LongYellow = nullptr;

  int AllXYZ = 50;
  int DirX = 0, DirY = 1;
  int X = 0, Y = 0, Z = 0;
  float downPos = 45;
  float fastMoveTime = 0;
  bool isIn = true;
  float noteSpeed = 2.5f;
  // How far the spin tween turns the box from its random start angles in one cycle.
  Vector3 spinTurn{0, 360, 0};
  GameObject* senceObj = nullptr;
  // The sway settles over this stretch of the approach (note z from start to end), so a box
  // is steady in its lane, on its landing point, for the last part of the way.
  float settleStart = 26, settleEnd = 12;

  // Shows the box of a colour name ("Red", "LongBlue", ...) 0.1 s after hiding them all.
  void Reset(const std::string& color);
  void CloseAll();
  void SetActive();
  // The box object a colour name stands for; null for an unknown name.
  Transform* BoxFor(const std::string& color) const;
  // Once per note object, when it is first bound to a play: the animation speed from the
  // play's note speed (2.5 at 30 or 32 units per second, 4 at 33) and the player's speed.
  void SetPlaySpeeds(float playNoteSpeed, float userSetSpeed);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void Activate();
  void Settle(float noteZ);
  bool firstActivation_ = true;
  bool settling_ = false;
  Vector3 swayPose_{0, 0, 0};
};
