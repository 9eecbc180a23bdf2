#pragma once
// One jigsaw piece, attached by its board (PazzleControl) at set-up. It remembers its solved
// pose (the template's), follows the pointer that pressed its collider on the horizontal plane
// at its own height, glows while near enough to its solved pose (closer than SNAP_DISTANCE on
// the table, whatever its height, and turned less than 5 degrees), snaps into place when released there, and otherwise stays where
// it was dropped, or goes back to its tray spot when the pointer lets go in the lower 40 % of
// the screen. Main thread only.
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsEvents.h"

class GameControl;
class GameObject;
class PazzleControl;

class PieceControl : public Component, public PhysicsEvents {
 public:
  enum class STEP { NONE = -1, IDLE = 0, DRAGING = 1, FINISHED = 2, SNAPPING = 3, NUM = 4 };

  static constexpr bool IS_ENABLE_GRAB_OFFSET = true;
  static constexpr float SNAP_DISTANCE = 0.11f;
  static constexpr float SNAP_ANGLE = 5.0f;  // degrees, strict

  GameObject* game_camera = nullptr;
  PazzleControl* pazzle_control = nullptr;
  GameControl* game_control = nullptr;
  Vector3 grab_offset{0, 0, 0};
  bool is_now_dragging = false;
  Vector3 finished_position{0, 0, 0};
  glm::quat finished_rot{1, 0, 0, 0};
  float height_offset = 0;
  STEP step = STEP::NONE;
  STEP next_step = STEP::NONE;
  Vector3 snap_target{0, 0, 0};
  STEP next_step_snap = STEP::NONE;
  Vector3 fristPos{0, 0, 0};

  void SetHeightOffset(float height_offset);
  void SetFristPos();
  void nextStep() { next_step = STEP::DRAGING; }
  // The point under the pointer (screen pixels, origin bottom-left) on the horizontal plane at
  // the piece's height; false (and the zero vector) for a ray parallel to it or pointing away.
  bool unproject_mouse_position(Vector3& world_position, Vector2 mouse_position) const;
  bool is_in_snap_range() const;
  // The angle in degrees between the piece's rotation and its solved one.
  float AngleToSolved() const;

  // The rotation about the vertical axis, in degrees.
  float Yaw() const;
  void SetYaw(float degrees);
  // The pointer's screen position as last seen (the one that pressed this piece while held).
  Vector2 pointer() const { return pointer_; }

  void OnMouseDown() override;
  void OnMouseUp() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void TrackPointer();
  void EnterStep();
  void BeginDrag();
  void Drag();
  void SetColor(float v);
  int finger_ = -1;
  Vector3 finishedEuler_{0, 0, 0};
  Vector2 pointer_{0, 0};
};
