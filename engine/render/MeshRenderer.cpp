#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/Material.h"

namespace {
std::vector<MeshRenderer*>& Registry() {
  static std::vector<MeshRenderer*> list;
  return list;
}
void Remove(MeshRenderer* r) {
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), r), list.end());
}
}  // namespace

MeshRenderer::~MeshRenderer() { Remove(this); }

Material* MeshRenderer::material() {
  if (!ownsMaterial_) {
    sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return sharedMaterial.get();
}

const std::vector<MeshRenderer*>& MeshRenderer::all() { return Registry(); }

void MeshRenderer::OnEnable() {
  Remove(this);
  Registry().push_back(this);
}

void MeshRenderer::OnDisable() { Remove(this); }
