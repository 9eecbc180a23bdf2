/*
 * Loads pictures through a cache shared by all UITexture objects and draws the chosen part as one
 * quad. The cache holds weak pointers, so it keeps no texture alive itself.
 */
#include "engine/ui/UITexture.h"

#include <stb_image.h>

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace {
Image Decode(const std::string& file) {
  Image img;
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels gives RGBA whatever the file holds, so the copy below is width * height
  // * 4 bytes. A failed load returns an empty image.
  unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!pixels) return img;
  img.width = w;
  img.height = h;
  img.rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
  stbi_image_free(pixels);
  return img;
}
}  // namespace

std::shared_ptr<Texture> UITexture::LoadTexture(const std::string& path) {
  static std::map<std::string, std::weak_ptr<Texture>> cache;
  // Keys are the paths as given, so a name with and without its extension gets separate entries.
  // Failures are not remembered and are looked up again.
  if (auto it = cache.find(path); it != cache.end())
    if (auto alive = it->second.lock()) return alive;
  std::optional<std::string> file = Resources::FindFile(path, {"", ".png", ".jpg", ".jpeg"});
  if (!file) return nullptr;
  std::error_code ec;
  // The empty extension tried first can match a folder.
  if (std::filesystem::is_directory(*file, ec)) return nullptr;
  Image img = Decode(*file);
  if (img.empty()) {
    Log::Warning("UITexture: cannot decode " + *file);
    return nullptr;
  }
  auto tex = std::make_shared<Texture>(path, std::move(img));
  // Once uploaded the pixels are decoded again from the file only if wanted.
  tex->SetSource([file = *file] { return Decode(file); });
  cache[path] = tex;
  return tex;
}

bool UITexture::Load(const std::string& path) {
  // A failed load also drops the previous picture.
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
