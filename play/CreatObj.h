#pragma once
// The ground under the track: lays track segments ahead (three at start, one more every
// `Lengh` / `Speed` seconds; the segments move and remove themselves) and, when `CanUpDown`,
// runs a height cycle flat -> rising -> high -> falling. The object sinks by `hight` and the
// camera rig pitches by hight x 0.2. Tagged "CreatObj" so that notes find it for their
// shadows.
#include <functional>

#include "engine/core/Component.h"

class GameObject;
class CamRotat;

class CreatObj : public Component {
 public:
  // Makes one segment as a child of the given object (a scene setting; may be empty).
  std::function<GameObject*(GameObject* parent)> obj;
  float Speed = 10;
  float Lengh = 100;
  bool CanUpDown = false;
  float MaxHight = 0;
  float stayTime = 6;
  float moveTime = 2;
  int state = 1;
  float hight = 0, oldHight = 0;
  float nowTime = 0, partTime = 0, tempTimes = 0, tempTime2 = 0;
  CamRotat* camRotat = nullptr;  // found at start when not set

  void Step(float dt);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Segment(float z);
};
