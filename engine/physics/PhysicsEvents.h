#pragma once
// What a component implements (beside Component) to hear physics events on its object:
//   class Tick : public Component, public PhysicsEvents { void OnTriggerEnter(Collider*) override; };
// Trigger events go to both objects of a pair in the PostUpdate phase, once per change.
// Pointer events go to the object whose collider the pointer pressed, from the input step:
// OnMouseDown on press, OnMouseDrag on each move, OnMouseUp on release, OnMouseUpAsButton
// when released over the same collider.
class Collider;

class PhysicsEvents {
 public:
  virtual ~PhysicsEvents() = default;
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  virtual void OnMouseUpAsButton() {}
};
