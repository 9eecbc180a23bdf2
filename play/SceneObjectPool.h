#pragma once
// A pool of copies of one template. Borrow() switches on and hands out the next free copy,
// making one when none is free; Lend(obj) switches a borrowed copy off and takes it back.
// Lent-out copies stay at the front of `pool`; `index` counts them (-1 before first use).
#include <functional>
#include <vector>

class GameObject;

class SceneObjectPool {
 public:
  using Template = std::function<GameObject*()>;

  explicit SceneObjectPool(Template sample);
  SceneObjectPool(Template sample, int capacity);

  std::vector<GameObject*> pool;
  Template sample;
  int index = -1;

  // Appends `count` switched-off copies.
  void Add(int count);
  GameObject* Borrow();
  // False (and nothing changes) for an object that is not lent out from this pool.
  bool Lend(GameObject* obj);
};
