#pragma once
// Triangles in an object's local space, shared by pointer between mesh renderers. The
// renderer uploads a mesh to the GPU on first draw and again whenever `version` changes
// (call MarkChanged after editing). Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

struct MeshVertex {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 0, 1};
  Vector2 uv{0, 0};
  Color color = Color::white();
};

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh& other) : vertices(other.vertices), indices(other.indices) {}
  Mesh& operator=(const Mesh&) = delete;

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // triangles

  void MarkChanged() { ++version_; }
  uint64_t version() const { return version_; }
  // Local bounds (centre of the box, used to sort transparent meshes by depth).
  Vector3 BoundsCenter() const;

  // Builders. All are centred on the origin unless said otherwise; uv runs 0..1.
  // A box of the given size.
  static std::shared_ptr<Mesh> Box(const Vector3& size = {1, 1, 1});
  // A flat rectangle in the x-y plane facing -z (towards a camera looking along +z).
  static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
  // A flat strip on the ground (x-z plane, y 0) from z 0 to z `length`, cut into
  // `segments` rows so that the bend can curve it smoothly; uv.y runs 0..length/width so a
  // repeating texture keeps its aspect.
  static std::shared_ptr<Mesh> TrackSegment(float width, float length, int segments = 32);
  // The tail of a long note: a thin raised strip from z 0 to z `length` with a rounded
  // far end, `thickness` high, cut into rows for the bend; vertex alpha fades along it
  // from 1 to `endAlpha`.
  static std::shared_ptr<Mesh> LongNoteTail(float width, float length, float thickness = 0.05f, int segments = 16,
                                            float endAlpha = 1.0f);
  // A flat tile for puzzle pieces: the polygon `outline` (x-y, counter-clockwise, convex or
  // star-shaped about the origin) extruded `depth` along z, from z -depth/2 to depth/2.
  static std::shared_ptr<Mesh> ExtrudedTile(const std::vector<Vector2>& outline, float depth);
  // A square puzzle tile of side `size` with corners rounded by `radius`.
  static std::shared_ptr<Mesh> RoundedTile(float size, float radius, float depth, int cornerSegments = 4);

  // Renderer-owned GPU handles and the version they hold.
  unsigned gpuVao = 0, gpuVbo = 0, gpuIbo = 0;
  uint64_t gpuVersion = 0;
  uint64_t gpuContext = 0;  // the context generation the handles belong to

 private:
  uint64_t version_ = 1;
};
