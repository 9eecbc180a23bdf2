#pragma once
// PNG files to and from Image. A failed load returns an empty image and logs a warning;
// a failed write returns false and logs an error. Main thread or any thread (no shared state).
#include <string>

#include "engine/render/Image.h"

class ImageFile {
 public:
  static Image LoadPng(const std::string& path);
  static bool WritePng(const std::string& path, const Image& image);
};
