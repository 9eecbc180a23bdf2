/*
 * Removes a transform's children by index from the last down, so a removal cannot shift those
 * still to visit.
 */
#include "screens/UIUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace UIUtil {

void DestoryChildren(Transform* tr) {
  if (!tr) return;
  for (int i = tr->childCount() - 1; i >= 0; --i) {
    if (Transform* child = tr->GetChild(i)) GameObject::Destroy(child->gameObject());
  }
}

void DestoryChildren2(Transform* tr) { DestoryChildren(tr); }

}  // namespace UIUtil
