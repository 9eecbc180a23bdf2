/*
 * Keeps colours under any name, but a texture, offset and scale for "_MainTex" alone. Getters fall
 * back to neutral values for other names: white, null, no offset and a scale of one.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace {
bool IsMain(const std::string& name) { return name == "_MainTex"; }
}  // namespace

Color Material::GetColor(const std::string& name) const {
  auto it = colors_.find(name);
  if (it != colors_.end()) return it->second;
  return Color::white();
}

// Multiplies channel by channel, skipping unset properties. "_Color" (1, 0.5, 0, 1) with
// "_TintColor" (0.5, 0.5, 1, 0.5) gives (0.5, 0.25, 0, 0.5). Colours under other names have no
// effect here.
Color Material::CombinedColor() const {
  Color c = Color::white();
  for (const char* name : {"_Color", "_TintColor"}) {
    auto it = colors_.find(name);
    if (it == colors_.end()) continue;
    c = {c.r * it->second.r, c.g * it->second.g, c.b * it->second.b, c.a * it->second.a};
  }
  return c;
}

// An unsupported name is logged and leaves the main texture untouched; the offset and scale
// setters ignore such names silently.
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  if (!IsMain(name)) {
    Log::Warning("Material: texture property " + name + " is not drawn");
    return;
  }
  mainTexture_ = std::move(texture);
}

Texture* Material::GetTexture(const std::string& name) const { return IsMain(name) ? mainTexture_.get() : nullptr; }

void Material::SetTextureOffset(const std::string& name, const Vector2& offset) {
  if (IsMain(name)) offset_ = offset;
}

Vector2 Material::GetTextureOffset(const std::string& name) const { return IsMain(name) ? offset_ : Vector2(0, 0); }

void Material::SetTextureScale(const std::string& name, const Vector2& scale) {
  if (IsMain(name)) scale_ = scale;
}

Vector2 Material::GetTextureScale(const std::string& name) const { return IsMain(name) ? scale_ : Vector2(1, 1); }
