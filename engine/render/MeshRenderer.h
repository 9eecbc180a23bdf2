#pragma once
// Draws a mesh with a material at its object's transform, while active and enabled.
// `sharedMaterial` may be shared with other renderers; material() gives this renderer its
// own copy on first call (so a tint on one block leaves the others alone), as game code
// expects of a per-object material. Main thread only.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

class Mesh;
class Material;

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
      : mesh(std::move(mesh)), sharedMaterial(std::move(material)) {}
  ~MeshRenderer() override;

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> sharedMaterial;
  // This renderer's own material: a copy of the shared one made on first call.
  Material* material();

  // Every renderer of the current world that is active and enabled, in enabling order (what
  // the scene pass draws).
  static const std::vector<MeshRenderer*>& all();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ownsMaterial_ = false;
};
