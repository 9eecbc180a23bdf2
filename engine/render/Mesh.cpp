/*
 * Generates vertex and index lists for simple shapes, with three indices to a triangle. Boxes,
 * quads and tiles are centred on the origin, while track pieces and note tails start at z = 0 and
 * run towards +z. Flat faces go through one quad helper, and the rounded tile only computes an
 * outline that the extruder turns into a solid. Each factory returns a new mesh, whose destructor
 * hands any GPU handles to the garbage list.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GpuGarbage.h"

namespace {

// Appends a face from corners given in order around its edge, split into triangles a-b-c and
// a-c-d. It adds four vertices of its own rather than sharing them, so neighbouring faces can keep
// different normals and a hard edge between them.
void AddQuad(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n,
             const Color& col = Color::white()) {
  // Must be read before the pushes: indices are relative to the whole mesh, so a second quad
  // starts at 4.
  const uint32_t base = uint32_t(m.vertices.size());
  m.vertices.push_back({a, n, {0, 0}, col});
  m.vertices.push_back({b, n, {1, 0}, col});
  m.vertices.push_back({c, n, {1, 1}, col});
  m.vertices.push_back({d, n, {0, 1}, col});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

// A mesh whose context is 0 queues nothing, because Release ignores owner 0.
Mesh::~Mesh() { GpuGarbage::Release(gpuContext, gpuVao, gpuVbo, gpuIbo); }

// Returns the middle of the bounding box, not the average vertex: x values 0, 0 and 3 give 1.5,
// not 1. An empty mesh gives the origin.
Vector3 Mesh::BoundsCenter() const {
  if (vertices.empty()) return {0, 0, 0};
  Vector3 lo = vertices[0].position, hi = lo;
  for (const MeshVertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  return (lo + hi) * 0.5f;
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
  auto m = std::make_shared<Mesh>();
  const Vector3 h = size * 0.5f;
  // Six faces, each with its own normal.
  AddQuad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {0, 0, -1});
  AddQuad(*m, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {0, 0, 1});
  AddQuad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-1, 0, 0});
  AddQuad(*m, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {1, 0, 0});
  AddQuad(*m, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {0, 1, 0});
  AddQuad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, -1, 0});
  return m;
}

// The face points to -z, towards a camera that looks along +z.
std::shared_ptr<Mesh> Mesh::Quad(float width, float height) {
  auto m = std::make_shared<Mesh>();
  const float w = width * 0.5f, h = height * 0.5f;
  AddQuad(*m, {-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}, {0, 0, -1});
  return m;
}

// Lays a flat strip as rows of two vertices. The bend shader moves vertices only, so more segments
// make a smoother curve; values below 1 count as 1.
std::shared_ptr<Mesh> Mesh::TrackSegment(float width, float length, int segments) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(1, segments);
  const float w = width * 0.5f;
  // Keeps the texture's proportions along the strip: width 2 and length 10 repeat it 5 times.
  const float vRepeat = width > 0 ? length / width : 1.0f;
  for (int i = 0; i <= segments; ++i) {
    const float t = float(i) / float(segments);
    m->vertices.push_back({{-w, 0, length * t}, {0, 1, 0}, {0, vRepeat * t}, Color::white()});
    m->vertices.push_back({{w, 0, length * t}, {0, 1, 0}, {1, vRepeat * t}, Color::white()});
  }
  for (int i = 0; i < segments; ++i) {
    // Row i owns vertices 2i (left) and 2i + 1 (right), so a + 2 and a + 3 are the same sides of
    // the next row.
    const uint32_t a = uint32_t(i * 2);
    m->indices.insert(m->indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::LongNoteTail(float width, float length, float thickness, int segments, float endAlpha) {
  auto m = std::make_shared<Mesh>();
  segments = std::max(1, segments);
  const float w = width * 0.5f;
  // The cap is taken out of the total length, so the tip ends exactly at `length`. Width 2 and
  // length 10 give a cap of 1 and a body of 9; with length 1 the cap shrinks to 0.5 and becomes a
  // flattened arc.
  const float capLength = std::min(w, length * 0.5f);
  const float body = length - capLength;
  // Fades from 1 at the near end to endAlpha at the tip: with length 10 and endAlpha 0, z = 9 has
  // alpha 0.1. Zero length avoids the division and stays at 1.
  auto alphaAt = [&](float z) { return Mathf::Lerp(1.0f, endAlpha, length > 0 ? z / length : 0.0f); };
  // Top surface of the straight part, in rows.
  for (int i = 0; i <= segments; ++i) {
    const float z = body * float(i) / float(segments);
    const Color c{1, 1, 1, alphaAt(z)};
    m->vertices.push_back({{-w, thickness, z}, {0, 1, 0}, {0, z / std::max(length, 1e-6f)}, c});
    m->vertices.push_back({{w, thickness, z}, {0, 1, 0}, {1, z / std::max(length, 1e-6f)}, c});
  }
  for (int i = 0; i < segments; ++i) {
    const uint32_t a = uint32_t(i * 2);
    m->indices.insert(m->indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  // Rounded far end: a half-disc fan from the centre of the last row.
  const uint32_t centre = uint32_t(m->vertices.size());
  // The fan centre takes the alpha of the last row, so the fade continues without a step where
  // body and cap meet.
  const Color ce{1, 1, 1, alphaAt(body)};
  m->vertices.push_back({{0, thickness, body}, {0, 1, 0}, {0.5f, body / std::max(length, 1e-6f)}, ce});
  const int capSteps = 8;
  for (int i = 0; i <= capSteps; ++i) {
    // Step 0 lands on the row's right end, step 4 on the tip and step 8 on its left end, which
    // closes the cap against the body.
    const float a = float(M_PI) * float(i) / float(capSteps);  // from +x round to -x
    const float x = w * std::cos(a), z = body + capLength * std::sin(a);
    m->vertices.push_back({{x, thickness, z},
                           {0, 1, 0},
                           {0.5f + 0.5f * std::cos(a), z / std::max(length, 1e-6f)},
                           {1, 1, 1, alphaAt(z)}});
  }
  for (int i = 0; i < capSteps; ++i)
    m->indices.insert(m->indices.end(), {centre, centre + 1 + uint32_t(i), centre + 2 + uint32_t(i)});
  // Two low side walls so the strip reads as raised.
  for (float side : {-w, w}) {
    const Vector3 n{side < 0 ? -1.0f : 1.0f, 0, 0};
    AddQuad(*m, {side, 0, 0}, {side, 0, body}, {side, thickness, body}, {side, thickness, 0}, n);
  }
  return m;
}

// Extrudes an outline along z, centred on 0. Both faces are fans about the origin, so the outline
// must surround the origin with each edge visible from it. Fewer than three points give an empty
// mesh.
std::shared_ptr<Mesh> Mesh::ExtrudedTile(const std::vector<Vector2>& outline, float depth) {
  auto m = std::make_shared<Mesh>();
  if (outline.size() < 3) return m;
  const float h = depth * 0.5f;
  Vector2 lo = outline[0], hi = outline[0];
  for (const Vector2& p : outline) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The lower limit prevents division by zero when the outline has no width or height.
  const Vector2 span = glm::max(hi - lo, Vector2(1e-6f));
  const uint32_t n = uint32_t(outline.size());
  // Front (z -h, facing the camera) and back faces as fans about the centre.
  for (float z : {-h, h}) {
    const uint32_t centre = uint32_t(m->vertices.size());
    const Vector3 normal{0, 0, z < 0 ? -1.0f : 1.0f};
    m->vertices.push_back({{0, 0, z}, normal, (-lo) / span, Color::white()});
    for (const Vector2& p : outline) m->vertices.push_back({{p.x, p.y, z}, normal, (p - lo) / span, Color::white()});
    for (uint32_t i = 0; i < n; ++i) {
      // The modulo joins the last point back to the first, so the outline must not need a repeated
      // closing point.
      const uint32_t a = centre + 1 + i, b = centre + 1 + (i + 1) % n;
      if (z < 0)
        m->indices.insert(m->indices.end(), {centre, b, a});
      else
        m->indices.insert(m->indices.end(), {centre, a, b});
    }
  }
  // Side walls.
  for (uint32_t i = 0; i < n; ++i) {
    const Vector2 a = outline[i], b = outline[(i + 1) % n];
    const Vector2 e = b - a;
    // Turns the edge a quarter turn clockwise, which points outward only for a counter-clockwise
    // outline: edge (0, 1) gives normal (1, 0). The tiny x term keeps normalize from dividing by
    // zero when neighbouring points coincide, as they do in a rounded tile of radius 0.
    const Vector3 normal = glm::normalize(Vector3(e.y, -e.x, 0.0f) + Vector3(1e-9f, 0, 0));
    AddQuad(*m, {a.x, a.y, -h}, {b.x, b.y, -h}, {b.x, b.y, h}, {a.x, a.y, h}, normal);
  }
  return m;
}

std::shared_ptr<Mesh> Mesh::RoundedTile(float size, float radius, float depth, int cornerSegments) {
  const float h = size * 0.5f;
  // A radius of 0 gives a square, and half the size gives a circle; more would push the corner
  // centres past each other.
  radius = Mathf::Clamp(radius, 0.0f, h);
  cornerSegments = std::max(1, cornerSegments);
  std::vector<Vector2> outline;
  const Vector2 centres[4] = {
      {h - radius, -h + radius}, {h - radius, h - radius}, {-h + radius, h - radius}, {-h + radius, -h + radius}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= cornerSegments; ++i) {
      // Corner c sweeps a quarter turn from (c - 1) * 90 degrees: the lower right covers -90 to 0,
      // the upper right 0 to 90. This must match the order of `centres`. Four segments give 5
      // points a corner, 20 in all, and the straight sides arise between one arc's end and the
      // next one's start.
      const float a = float(M_PI) * 0.5f * (float(c) - 1.0f + float(i) / float(cornerSegments));
      outline.push_back(centres[c] + radius * Vector2(std::cos(a), std::sin(a)));
    }
  }
  return ExtrudedTile(outline, depth);
}
