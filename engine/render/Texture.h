#pragma once
// A texture: a CPU image the renderer uploads to the GPU on first use and again whenever
// `version` changes. Shared by pointer between widgets, materials and the renderer.
// Texture coordinates: (0, 0) is the image's top-left in the UI pass; meshes use (0, 0) at the
// bottom-left (the scene shader flips v), as mesh uv is usually authored.
//
// A texture with a source (a picture file) gives up its CPU pixels once the GPU holds them:
// the source makes them again when they are wanted (a read, an edit, an upload to a new
// context), so a picture costs its pixels once, in the driver, instead of twice.
// Main thread only.
#include <atomic>
#include <cstdint>
#include <functional>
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
  bool empty() const { return image_.empty(); }
  // The pixels (made again by the source if they were given up).
  const Image& image() const {
    Restore();
    return image_;
  }
  // Replace or edit the pixels; the renderer re-uploads on the next draw. An edited texture
  // keeps its pixels from then on (its source no longer makes them).
  Image& EditImage() {
    Restore();
    source_ = nullptr;
    ++version_;
    return image_;
  }
  uint64_t version() const { return version_; }
  // Unique to this texture in the process: tells it from a texture made later at the same
  // address (a cached drawing of it names it by serial and version).
  uint64_t serial() const { return serial_; }
  bool linearFilter = true;
  bool repeat = false;

  // Where the pixels can be made again: a function giving the same image (same size) each
  // call. With one, the renderer releases the CPU pixels after uploading them.
  void SetSource(std::function<Image()> source) { source_ = std::move(source); }
  bool hasSource() const { return static_cast<bool>(source_); }
  // Whether the CPU pixels are in memory now (false once released).
  bool holdsPixels() const { return !released_; }
  // Frees the CPU pixels (size kept) when a source can make them again; renderer's call
  // after an upload.
  void ReleasePixels() {
    if (!source_ || released_ || image_.empty()) return;
    std::vector<uint8_t>().swap(image_.rgba);
    released_ = true;
  }

  // Renderer-owned GPU handle and the version it holds.
  unsigned gpuHandle = 0;
  uint64_t gpuVersion = 0;
  uint64_t gpuContext = 0;  // the context generation the handle belongs to
  bool gpuOpaque = false;   // every pixel of the uploaded version has alpha 255

 private:
  // Makes the released pixels again; a source that no longer gives an image of the same size
  // (its file gone or changed) leaves the texture transparent at its size.
  void Restore() const {
    if (!released_) return;
    released_ = false;
    Image again = source_();
    if (again.width == image_.width && again.height == image_.height &&
        again.rgba.size() == size_t(again.width) * size_t(again.height) * 4)
      image_.rgba = std::move(again.rgba);
    else
      image_.rgba.assign(size_t(image_.width) * size_t(image_.height) * 4, 0);
  }

  std::string name_;
  mutable Image image_;
  mutable bool released_ = false;
  std::function<Image()> source_;
  uint64_t version_ = 1;
  uint64_t serial_ = NextSerial();

  // Textures are made on loader threads too.
  static uint64_t NextSerial() {
    static std::atomic<uint64_t> next{0};
    return ++next;
  }
};
