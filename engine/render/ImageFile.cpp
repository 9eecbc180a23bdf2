/*
 * Decodes image bytes into an Image and encodes an Image as PNG through the stb libraries, logging
 * a failure.
 */
#include "engine/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

Image ImageFile::LoadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  const std::optional<std::string> bytes = RegularFile::Read(path);
  // stb takes the length as an int, so a larger file is refused; the final 4 asks for RGBA
  // whatever the file holds.
  unsigned char* data =
      bytes && bytes->size() <= size_t(INT32_MAX)
          ? stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), int(bytes->size()), &w, &h, &n, 4)
          : nullptr;
  if (!data) {
    Log::Warning("image not loaded: " + path);
    return {};
  }
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return img;
}

bool ImageFile::WritePng(const std::string& path, const Image& image) {
  // A buffer shorter than width * height * 4 is refused too, as stb would read past it.
  if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
    Log::Error("image not written (empty): " + path);
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Log::Error("image not written: " + path);
    return false;
  }
  return true;
}
