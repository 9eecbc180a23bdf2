#pragma once
// GPU handles whose owners (meshes, textures, particle systems) were destroyed while the
// renderer may still have them on the GPU. Owners drop their handles here with the context
// they were made in; the renderer deletes those of its own context at the start of its next
// frame and forgets those of contexts that are gone. Every renderer start-up opens a new
// context generation (unique in the process), so handles from an earlier one are never
// reused. One per world (GpuGarbage::Current()); a handle dropped while no world is current
// has lost its context with its world and is forgotten. Main thread only.
#include <cstdint>
#include <vector>

struct GpuGarbage {
  enum class Kind { VertexArray, Buffer, Texture };
  struct Entry {
    uint64_t context;
    Kind kind;
    unsigned handle;
  };
  std::vector<Entry> entries;
  // The generation of the world's live context (0: none yet).
  uint64_t context = 0;

  // The current world's garbage; null when no world is current.
  static GpuGarbage* Current();

  static void Release(uint64_t owner, unsigned vao, unsigned vbo, unsigned ibo) {
    GpuGarbage* g = owner ? Current() : nullptr;
    if (!g) return;
    if (vao) g->entries.push_back({owner, Kind::VertexArray, vao});
    if (vbo) g->entries.push_back({owner, Kind::Buffer, vbo});
    if (ibo) g->entries.push_back({owner, Kind::Buffer, ibo});
  }
  static void ReleaseTexture(uint64_t owner, unsigned texture) {
    GpuGarbage* g = owner && texture ? Current() : nullptr;
    if (g) g->entries.push_back({owner, Kind::Texture, texture});
  }
};
