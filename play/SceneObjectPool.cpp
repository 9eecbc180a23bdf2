/*
 * Keeps all copies in one vector split at `index`: those before it are lent out, those from it on
 * are free. Borrow moves the split up by one, Lend moves it back, and Add grows the free end.
 */
#include "play/SceneObjectPool.h"

#include <algorithm>

#include "engine/core/GameObject.h"

SceneObjectPool::SceneObjectPool(Template s) : sample(std::move(s)) {}

SceneObjectPool::SceneObjectPool(Template s, int capacity) : sample(std::move(s)) {
  Add(capacity);
  index = 0;
}

void SceneObjectPool::Add(int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* go = sample ? sample() : nullptr;
    if (!go) return;
    go->SetActive(false);
    pool.push_back(go);
  }
}

GameObject* SceneObjectPool::Borrow() {
  while (index < 0 || index >= int(pool.size())) {
    const size_t before = pool.size();
    Add(1);
    if (index < 0) index = 0;
    if (pool.size() == before) return nullptr;  // the template made nothing
  }
  GameObject* go = pool[size_t(index)];
  go->SetActive(true);
  ++index;
  return go;
}

bool SceneObjectPool::Lend(GameObject* obj) {
  if (!obj || index <= 0) return false;
  // Searching just the lent-out part refuses a copy that was already returned.
  const auto end = pool.begin() + index;
  const auto it = std::find(pool.begin(), end, obj);
  if (it == end) return false;
  obj->SetActive(false);
  pool.erase(it);
  // With A, B, C lent and `index` 3, returning A leaves B, C, A and `index` 2.
  pool.push_back(obj);
  --index;
  return true;
}
