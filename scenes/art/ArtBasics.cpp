#include "scenes/art/ArtBasics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/AnimationClip.h"

namespace Art {

std::shared_ptr<Material> MakeMaterial(MaterialKind kind, Color c, bool lit) {
  auto m = std::make_shared<Material>(kind, c);
  m->lit = lit;
  return m;
}

GameObject* MakeObject(const std::string& name, GameObject* parent, Vector3 pos) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().localPosition = pos;
  return go;
}

GameObject* MakeRoot(const std::string& name, Vector3 pos) {
  GameObject* go = MakeObject(name, nullptr, pos);
  go->SetActive(false);
  return go;
}

MeshRenderer* Draw(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  return go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
}

GameObject* Block(const std::string& name, GameObject* parent, Vector3 pos, Vector3 size, std::shared_ptr<Material> m) {
  GameObject* go = MakeObject(name, parent, pos);
  Draw(go, Mesh::Box(size), std::move(m));
  return go;
}

std::shared_ptr<AnimationClip> PopClip(const std::string& name, float from, float time) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->AddVectorKeys("", AnimationProperty::Scale, {{0, {from, from, from}}, {time, {1, 1, 1}}});
  return clip;
}

// A repeating texture of soft bright bars across a dark ground, for scrolling strips.
std::shared_ptr<Texture> StripeTexture(const std::string& name, int bars) {
  Image img;
  img.width = 16;
  img.height = 64;
  img.rgba.resize(size_t(img.width * img.height * 4));
  for (int y = 0; y < img.height; ++y) {
    const float v = 0.5f + 0.5f * std::cos(6.2831853f * float(bars) * float(y) / float(img.height));
    const auto level = uint8_t(std::clamp(40.0f + 215.0f * std::pow(v, 6.0f), 0.0f, 255.0f));
    for (int x = 0; x < img.width; ++x) {
      uint8_t* px = img.pixel(x, y);
      px[0] = px[1] = px[2] = level;
      px[3] = 255;
    }
  }
  auto tex = std::make_shared<Texture>(name, std::move(img));
  tex->repeat = true;
  return tex;
}

// A unit rectangle (x-y, facing -z) with `bars` soft bright bars across a dark ground in its
// vertex colours: the look of StripeTexture on a quad without a texture to sample. Eight
// rows of vertices per bar, as the texture has eight texels.
std::shared_ptr<Mesh> StripePanel(int bars) {
  auto m = std::make_shared<Mesh>();
  const int rows = std::max(1, bars) * 8;
  for (int i = 0; i <= rows; ++i) {
    const float t = float(i) / float(rows);
    const float v = 0.5f + 0.5f * std::cos(6.2831853f * float(bars) * t);
    const float level = std::clamp(40.0f + 215.0f * std::pow(v, 6.0f), 0.0f, 255.0f) / 255.0f;
    const Color c{level, level, level, 1};
    m->vertices.push_back({{-0.5f, t - 0.5f, 0}, {0, 0, -1}, {0, t}, c});
    m->vertices.push_back({{0.5f, t - 0.5f, 0}, {0, 0, -1}, {1, t}, c});
  }
  for (int i = 0; i < rows; ++i) {
    const uint32_t a = uint32_t(i * 2);
    m->indices.insert(m->indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  return m;
}

}  // namespace Art
