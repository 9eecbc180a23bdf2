#pragma once
// The purchase front: the first one to wake becomes Instance() and survives scene loads; a
// later one logs "more than one MyIAP ,delete this" and destroys its own object. On its first
// frame it calls InitAD. Main thread only.
//
// OnPurchased and OnPurchaseRestored are raised with a product identifier; each listener
// answers whether it granted it (an unknown identifier is not granted). A purchase is
// acknowledged to the store only when every identifier in it was granted.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

class MyIAP : public Component {
 public:
  using Listener = std::function<bool(const std::string& productId)>;

  // A list of listeners (the event); Add returns a token for Remove.
  class Event {
   public:
    int Add(Listener listener);
    void Remove(int token);
    bool empty() const { return listeners_.empty(); }
    // Calls every listener; true when there is one and each granted it.
    bool Raise(const std::string& productId);

   private:
    std::vector<std::pair<int, Listener>> listeners_;
    int next_ = 1;
  };

  static MyIAP* Instance();

  Event OnPurchased;
  Event OnPurchaseRestored;

  virtual void InitAD() = 0;
  virtual void Purchase(const std::string& productId) = 0;
  virtual void Purchase(const std::vector<std::string>& productIds) = 0;

 protected:
  void Awake() override;
  void Start() override;
  bool isInstance() const { return Instance() == this; }
};
