/*
 * Keeps one purchase front alive across scenes and delivers product identifiers to registered
 * listeners, merging their answers into one.
 */
#include "bridges/MyIAP.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"

int MyIAP::Event::Add(Listener listener) {
  // Tokens count up from 1 and are not reused, so removing an old one cannot hit a newer listener.
  listeners_.emplace_back(next_, std::move(listener));
  return next_++;
}

void MyIAP::Event::Remove(int token) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [token](const auto& l) { return l.first == token; }),
      listeners_.end());
}

bool MyIAP::Event::Raise(const std::string& productId) {
  // Without this, an event nobody handles would count as granted.
  if (listeners_.empty()) return false;
  bool all = true;
  // A copy: a listener may remove itself.
  const auto listeners = listeners_;
  // The call stands left of &&, so a refusal does not stop later listeners from being called.
  for (const auto& [token, fn] : listeners) all = fn(productId) && all;
  return all;
}

MyIAP* MyIAP::Instance() { return FindSingleton<MyIAP>(); }

void MyIAP::Awake() {
  if (Instance() && Instance() != this) {
    Log::Warning("more than one MyIAP ,delete this");
    GameObject::Destroy(gameObject());
    return;
  }
  RegisterSingleton<MyIAP>(this);
  GameObject::DontDestroyOnLoad(gameObject());
}

void MyIAP::Start() {
  if (isInstance()) InitAD();
}
