#pragma once
// A texture: a CPU image the renderer uploads to the GPU on first use and again whenever
// `version` changes. Shared by pointer between widgets, materials and the renderer.
// Texture coordinates: (0, 0) is the image's top-left in the UI pass; meshes use (0, 0) at the
// bottom-left (the scene shader flips v), as mesh uv is usually authored.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/GpuGarbage.h"
#include "engine/render/Image.h"

class Texture {
 public:
  Texture(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {}
  ~Texture() { GpuGarbage::ReleaseTexture(gpuContext, gpuHandle); }
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& name() const { return name_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const Image& image() const { return image_; }
  // Replace or edit the pixels; the renderer re-uploads on the next draw.
  Image& EditImage() {
    ++version_;
    return image_;
  }
  uint64_t version() const { return version_; }
  bool linearFilter = true;
  bool repeat = false;

  // Renderer-owned GPU handle and the version it holds.
  unsigned gpuHandle = 0;
  uint64_t gpuVersion = 0;
  uint64_t gpuContext = 0;  // the context generation the handle belongs to

 private:
  std::string name_;
  Image image_;
  uint64_t version_ = 1;
};
