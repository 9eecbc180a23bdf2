#include "engine/ui/UITexture.h"

#include <stb_image.h>

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

std::shared_ptr<Texture> UITexture::LoadTexture(const std::string& path) {
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  if (auto it = cache.find(path); it != cache.end())
    if (auto alive = it->second.lock()) return alive;
  std::optional<std::string> file = Resources::FindFile(path, {"", ".png", ".jpg", ".jpeg"});
  if (!file) return nullptr;
  std::error_code ec;
  if (std::filesystem::is_directory(*file, ec)) return nullptr;
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(file->c_str(), &w, &h, &n, 4);
  if (!pixels) {
    Log::Warning("UITexture: cannot decode " + *file);
    return nullptr;
  }
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(pixels, pixels + size_t(w) * h * 4);
  stbi_image_free(pixels);
  auto tex = std::make_shared<Texture>(path, std::move(img));
  cache[path] = tex;
  return tex;
}

bool UITexture::Load(const std::string& path) {
  texture_ = LoadTexture(path);
  return texture_ != nullptr;
}

void UITexture::Fill(UIGeometry& geometry, float finalAlpha) {
  if (!texture_) return;
  Color c = color;
  c.a = finalAlpha;
  const UIRectF r = localRect();
  geometry.AddQuad(r.xMin, r.yMin, r.xMax, r.yMax, uvRect.x, uvRect.y + uvRect.w, uvRect.x + uvRect.z, uvRect.y, c);
}
