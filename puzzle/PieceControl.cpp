/*
 * Runs one piece through its steps by polling: each frame Update follows the pointer, picks the
 * next step, enters it through EnterStep, then does the current step's work. The collider
 * callbacks only record the press and pointer, so a press or release takes effect in Update. A
 * drop in snap range passes through SNAPPING, which sets position and rotation, and reaches
 * FINISHED in a later Update, when the board is told. Awake must record the solved pose before
 * Start turns the piece, since snapping measures against it.
 */
#include "puzzle/PieceControl.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "puzzle/GameControl.h"
#include "puzzle/PazzleControl.h"

namespace {

glm::quat QuatOf(const Vector3& euler) { return glm::quat_cast(glm::mat3(Transform::RotationMatrix(euler))); }

}  // namespace

void PieceControl::Awake() {
  // The template's pose is the solved pose.
  finished_position = transform().position();
  finishedEuler_ = transform().localEulerAngles;
  finished_rot = QuatOf(finishedEuler_);
}

void PieceControl::Start() {
  // Only a piece waiting in the tray starts: hidden and already placed ones never do, so a
  // placed piece keeps its solved pose.
  if (GameObject* cam = GameObject::FindWithTag("MainCamera")) game_camera = cam;
  if (GameObject* gc = GameObject::FindWithTag("GameController")) game_control = gc->GetComponent<GameControl>();
  transform().localEulerAngles = {0, Random::Range(0.0f, 360.0f), 0};
  char line[96];
  std::snprintf(line, sizeof line, "puzzle piece %s waits turned %.2f degrees", gameObject()->name().c_str(),
                double(transform().localEulerAngles.y));
  Log::Info(line);
}

float PieceControl::Yaw() const { return transform().localEulerAngles.y; }

// fmod keeps the sign, so a negative result gets a full turn added: -30 becomes 330, while 370
// becomes 10. Any tilt about x and z is cleared.
void PieceControl::SetYaw(float degrees) {
  degrees = std::fmod(degrees, 360.0f);
  if (degrees < 0) degrees += 360.0f;
  transform().localEulerAngles = {0, degrees, 0};
}

void PieceControl::SetHeightOffset(float h) {
  height_offset = 0;
  if (step == STEP::FINISHED && next_step == STEP::FINISHED) return;
  height_offset = h;
  Vector3 p = transform().position();
  p.y = finished_position.y + 0.1f + h;
  transform().SetPosition(p);
}

// Update returns a low drop to this spot, so it must be recorded once the piece lies in its tray
// place; until then it is the zero vector.
void PieceControl::SetFristPos() { fristPos = transform().position(); }

bool PieceControl::unproject_mouse_position(Vector3& world_position, Vector2 mouse_position) const {
  world_position = {0, 0, 0};
  const Camera* cam = game_camera ? game_camera->GetComponent<Camera>() : Camera::main();
  if (!cam) return false;
  const Vector3 normal{0, 1, 0};
  const Vector3 onPlane{0, transform().position().y, 0};
  const Ray ray = cam->ScreenPointToRay(mouse_position);
  const float d = glm::dot(ray.direction, normal);
  if (std::fabs(d) < 1e-6f) return false;
  // Ray length to the plane: from height 10 straight down to a piece at 0.1, t = (0.1 - 10) / -1 =
  // 9.9.
  const float t = (glm::dot(normal, onPlane) - glm::dot(normal, ray.origin)) / d;
  if (t <= 0) return false;
  world_position = ray.origin + t * ray.direction;
  return true;
}

float PieceControl::AngleToSolved() const {
  // A quaternion and its negative are the same rotation, hence the absolute value. A 5 degree turn
  // gives cos 2.5 = 0.99905; anything under about 0.16 degrees counts as 0.
  const float dot = std::fabs(glm::dot(QuatOf(transform().localEulerAngles), finished_rot));
  if (dot > 0.999999f) return 0;
  return 2.0f * std::acos(std::fmin(dot, 1.0f)) * 57.29578f;
}

bool PieceControl::is_in_snap_range() const {
  // Measured on the table: a piece in the player's hand floats about 0.1 above its place, which
  // would leave almost nothing of the 0.11 (0.03 across for a 24-piece board).
  const Vector3 d = transform().position() - finished_position;
  return std::sqrt(d.x * d.x + d.z * d.z) < SNAP_DISTANCE && AngleToSolved() < SNAP_ANGLE;
}

void PieceControl::OnMouseDown() {
  is_now_dragging = true;
  // The press that reached this collider: an untaken touch that began this frame.
  for (const Touch& t : Input::System().touches())
    if (t.phase == TouchPhase::Began && !t.taken) {
      finger_ = t.fingerId;
      pointer_ = t.position;
      break;
    }
}

void PieceControl::OnMouseUp() {
  is_now_dragging = false;
  if (const Touch* t = Input::System().TouchOf(finger_)) pointer_ = t->position;
}

void PieceControl::TrackPointer() {
  const auto& touches = Input::System().touches();
  if (const Touch* t = Input::System().TouchOf(finger_)) {
    pointer_ = t->position;
    return;
  }
  // Turned by a rotate button: the pointer is the one on the button.
  if (!touches.empty()) pointer_ = touches.front().position;
}

void PieceControl::SetColor(float v) {
  if (MeshRenderer* r = gameObject()->GetComponent<MeshRenderer>()) r->material()->SetColor(Color{v, v, v, v});
}

void PieceControl::BeginDrag() {
  Vector3 world;
  // The offset keeps the grabbed spot under the pointer instead of jumping the piece's origin
  // there. Piece at x 1.0 and hit at 1.2 give -0.2, so a later hit at 1.5 puts the piece at 1.3.
  if (unproject_mouse_position(world, pointer_) && IS_ENABLE_GRAB_OFFSET) grab_offset = transform().position() - world;
}

void PieceControl::Drag() {
  Vector3 world;
  if (unproject_mouse_position(world, pointer_)) transform().SetPosition(world + grab_offset);
}

void PieceControl::EnterStep() {
  // next_step is cleared before the entry work runs, so a step requested during that work survives
  // and is entered in the same call.
  while (next_step != STEP::NONE) {
    step = next_step;
    next_step = STEP::NONE;
    switch (step) {
      case STEP::FINISHED:
        transform().SetPosition(finished_position);
        if (pazzle_control) pazzle_control->FinishPiece(this);
        break;
      case STEP::DRAGING:
        BeginDrag();
        if (pazzle_control) pazzle_control->PickPiece(this);
        break;
      case STEP::IDLE:
        SetHeightOffset(height_offset);
        break;
      default:
        break;
    }
  }
}

void PieceControl::Update() {
  TrackPointer();
  switch (step) {
    case STEP::NONE:
      next_step = STEP::IDLE;
      break;
    case STEP::IDLE:
      if (is_now_dragging) next_step = STEP::DRAGING;
      break;
    case STEP::DRAGING:
      if (!is_now_dragging) {
        if (is_in_snap_range()) {
          next_step = STEP::SNAPPING;
          snap_target = finished_position;
          next_step_snap = STEP::FINISHED;
          if (game_control) game_control->playSe(GameControl::SE::ATTACH);
        } else {
          next_step = STEP::IDLE;
          // On a screen 1000 pixels high the limit is 400. The move comes before EnterStep, whose
          // IDLE entry then sets the height again from height_offset.
          if (pointer_.y < float(Input::screenHeight()) / 2.5f) {
            transform().SetPosition(fristPos);
            if (pazzle_control) pazzle_control->SetUnlockPiece();
          }
        }
      }
      break;
    case STEP::SNAPPING:
      if (glm::length(transform().position() - snap_target) < 0.0001f) next_step = next_step_snap;
      break;
    default:
      break;
  }
  EnterStep();
  if (step == STEP::SNAPPING) {
    transform().SetPosition(snap_target);
    // The solved rotation is written here and not on entering FINISHED, so a piece must pass
    // through SNAPPING to end up straight.
    transform().localEulerAngles = finishedEuler_;
    SetColor(1);
  } else if (step == STEP::DRAGING) {
    Drag();
    SetColor(is_in_snap_range() ? 2.0f : 1.0f);
  }
}
