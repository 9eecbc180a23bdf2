#pragma once
// GPU handles whose owners (meshes, textures, particle systems) were destroyed while the
// renderer may still have them on the GPU. Owners drop their handles here with the context
// they were made in; the renderer deletes those of its own context at the start of its next
// frame and forgets those of contexts that are gone. Every renderer start-up opens a new
// context generation, so handles from an earlier one are never reused. Main thread only.
#include <cstdint>
#include <vector>

struct GpuGarbage {
  enum class Kind { VertexArray, Buffer, Texture };
  struct Entry {
    uint64_t context;
    Kind kind;
    unsigned handle;
  };
  static inline std::vector<Entry> entries;
  // The generation of the live context (0: none yet).
  static inline uint64_t context = 0;

  static void Release(uint64_t owner, unsigned vao, unsigned vbo, unsigned ibo) {
    if (!owner) return;
    if (vao) entries.push_back({owner, Kind::VertexArray, vao});
    if (vbo) entries.push_back({owner, Kind::Buffer, vbo});
    if (ibo) entries.push_back({owner, Kind::Buffer, ibo});
  }
  static void ReleaseTexture(uint64_t owner, unsigned texture) {
    if (owner && texture) entries.push_back({owner, Kind::Texture, texture});
  }
};
