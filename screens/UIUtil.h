#pragma once
// Small helpers for widget trees. Main thread only.
class Transform;

namespace UIUtil {
// Destroys every child of `tr` (at the end of the frame), the last child first. Path lookups
// skip them at once. A null transform is ignored.
void DestoryChildren(Transform* tr);
// The same as DestoryChildren.
void DestoryChildren2(Transform* tr);
}  // namespace UIUtil
