#pragma once
// GPU handles whose owners (meshes, textures, particle systems) were destroyed while the
// renderer may still have them on the GPU. Owners drop their handles here; the renderer
// deletes them at the start of its next frame, with its context current. Main thread only.
#include <vector>

struct GpuGarbage {
  static inline std::vector<unsigned> vertexArrays;
  static inline std::vector<unsigned> buffers;
  static inline std::vector<unsigned> textures;

  static void Release(unsigned vao, unsigned vbo, unsigned ibo) {
    if (vao) vertexArrays.push_back(vao);
    if (vbo) buffers.push_back(vbo);
    if (ibo) buffers.push_back(ibo);
  }
  static void ReleaseTexture(unsigned texture) {
    if (texture) textures.push_back(texture);
  }
};
