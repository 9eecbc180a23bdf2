/*
 * Builds the object tree, keeps each object's active state in step with its ancestors, and finds
 * objects by name, path or tag. Create hands ownership to the current world, while parent_ and
 * children_ are plain links. SetParent and SetActive both end in RefreshHierarchy, which passes a
 * change to the components and down the subtree. Destroying only queues the object or component
 * with the world, and searches by name, path or tag skip objects marked pendingDestroy_.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  World& world = World::Current();
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* go = owned.get();
  go->world_ = &world;
  world.objects_.push_back(std::move(owned));
  if (parent) go->SetParent(parent);
  return go;
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_ || parent == this) return;
  // Walks up from the new parent; meeting this object would close a loop, and RefreshHierarchy
  // would recurse without end. With A above B, A->SetParent(B) finds A and leaves the tree
  // unchanged.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent: " + name_ + " cannot become a child of its own descendant");
      return;
    }
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  RefreshHierarchy();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshHierarchy();
}

// Recomputes activeInHierarchy for this subtree and runs the enable/disable steps of the
// components whose state changed: children are switched off before their parents' components
// see OnDisable, the way a subtree goes dark from the leaves.
void GameObject::RefreshHierarchy() {
  // An object under an inactive parent gets false here but keeps activeSelf_, so it comes back
  // with the parent.
  const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  const bool changed = now != activeInHierarchy_;
  activeInHierarchy_ = now;
  if (changed && !now) {
    // Routines stop when their object is switched off.
    for (auto& c : components_) c->StopAllCoroutines();
  }
  for (auto& c : components_) c->RefreshLive();
  // Recurses over a copy, since hooks run on the way down may reparent objects and change
  // children_.
  for (GameObject* child : std::vector<GameObject*>(children_)) child->RefreshHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // Set before RefreshLive, which does nothing without an object. On an active object Awake
  // therefore runs before AddComponent returns, but after the constructor, where gameObject() is
  // still null.
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  world_->RegisterComponent(c);
  c->RefreshLive();
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[index];
}

// Takes the first matching child at each level and doesn't go back: if two children are named A
// and only the second has B, "A/B" gives null. Empty parts are skipped, so an empty path gives
// this object.
GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (GameObject* child : at->children_)
      if (!child->pendingDestroy_ && child->name_ == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<GameObject*>(at);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World& world = World::Current();
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& go : world.objects_) {
      if (go->parent_ || go->pendingDestroy_ || go->name_ != rootName) continue;
      // Roots may share a name, so a miss or an inactive match moves on to the next root. When
      // rest is empty, FindChild returns the root itself.
      GameObject* found = go->FindChild(rest);
      if (found && found->activeInHierarchy_) return found;
    }
    return nullptr;
  }
  for (const auto& go : world.objects_)
    if (!go->pendingDestroy_ && go->activeInHierarchy_ && go->name_ == nameOrPath) return go.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  World& world = World::Current();
  auto cached = world.tagCache_.find(tag);
  if (cached != world.tagCache_.end()) {
    GameObject* go = cached->second;
    // tag is a public field and can change without the cache knowing, so a hit is checked again; a
    // stale one falls through to the scan, which replaces it if another object matches.
    if (!go->pendingDestroy_ && go->activeInHierarchy_ && go->tag == tag) return go;
  }
  for (const auto& go : world.objects_)
    if (!go->pendingDestroy_ && go->activeInHierarchy_ && go->tag == tag) {
      if (cached != world.tagCache_.end())
        cached->second = go.get();
      else
        world.tagCache_.emplace(std::string(tag), go.get());
      return go.get();
    }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (const auto& go : World::Current().objects_)
    if (!go->pendingDestroy_ && go->activeInHierarchy_ && go->tag == tag) out.push_back(go.get());
  return out;
}

void GameObject::Destroy(GameObject* object, float delay) {
  if (!object || object->pendingDestroy_) return;
  if (delay > 0) {
    World& world = *object->world_;
    // A delayed destroy is a timer of the world itself (no owner component).
    world.AddTimer(nullptr, "Destroy", world.time().time + delay, -1, [object, &world] {
      // Looks the pointer up among the world's objects before using it, since the object may have
      // been destroyed and freed during the delay.
      for (const auto& go : world.objects_)
        if (go.get() == object) {
          GameObject::Destroy(object);
          return;
        }
    });
    return;
  }
  object->world_->QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (!component || component->destroyed_ || !component->gameObject_) return;
  component->gameObject_->world_->QueueDestroy(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Only the root is marked, so survivesLoads() on a child stays as it was.
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  root->dontDestroy_ = true;
}
