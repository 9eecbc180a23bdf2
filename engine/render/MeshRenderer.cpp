#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/core/WorldService.h"
#include "engine/render/Material.h"

namespace {
// The enabled renderers of one world.
struct MeshRendererList {
  std::vector<MeshRenderer*> list;
};

std::vector<MeshRenderer*>& Registry() { return WorldService<MeshRendererList>().list; }

void Remove(MeshRenderer* r) {
  // Its world is current whenever a component ends (a frame or the world's own teardown).
  if (!World::CurrentOrNull()) return;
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
