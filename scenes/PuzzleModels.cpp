#include "scenes/PuzzleModels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "content/PuzzleContent.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UITexture.h"
#include "puzzle/PazzleControl.h"

namespace PuzzleModels {

namespace {

constexpr float kPi = 3.14159265f;

// +1: the tab of this edge belongs to the piece on its lower side (left or near), -1 the other.
int TabSide(int puzzle, int a, int b) {
  uint32_t h = uint32_t(puzzle) * 73856093u ^ uint32_t(a) * 19349663u ^ uint32_t(b) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return (h >> 7) & 1 ? 1 : -1;
}

// Appends the edge from p to q (not q itself), with a round knob bulging along `out` when sign
// is +1, a blank (the knob pushed in) when -1, none when 0. `scale` sizes the knob; the knob is
// the part of a circle beyond a chord that meets the edge `cut` degrees above the circle's
// centre (the higher the cut, the flatter the knob).
void Edge(std::vector<Vector2>& pts, Vector2 p, Vector2 q, Vector2 out, int sign, float scale, float cut) {
  pts.push_back(p);
  const Vector2 along = q - p;
  const float len = glm::length(along);
  if (sign == 0 || len < 0.3f) return;
  const Vector2 e = along / len, o = out * float(sign);
  const Vector2 mid = p + along * 0.5f;
  const float radius = 0.2f * scale, c = cut * kPi / 180.0f;
  const Vector2 head = mid - o * (radius * std::sin(c));
  // From the corner on p's side over the top to the one on q's side.
  const int steps = 16;
  for (int i = 0; i <= steps; ++i) {
    const float a = (kPi - c) + ((c) - (kPi - c)) * float(i) / float(steps);
    pts.push_back(head + e * (radius * std::cos(a)) + o * (radius * std::sin(a)));
  }
}

std::vector<float> Columns(float x0, float width, int n) {
  std::vector<float> xs;
  for (int i = 0; i <= n; ++i) xs.push_back(x0 + width * float(i) / float(n));
  return xs;
}

}  // namespace

bool IsStarShaped(const std::vector<Vector2>& outline) {
  if (outline.size() < 3) return false;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
    if (a.x * b.y - a.y * b.x <= 1e-7f) return false;
  }
  return true;
}

Vector4 BoardRect(int puzzle) {
  const float w = PuzzleContent::BoardWidth(puzzle), d = PuzzleContent::BoardDepth(puzzle);
  return {-w / 2, kBoardNear, w / 2, kBoardNear + d};
}

namespace {

std::vector<PieceShape> Cut(int puzzle, float cut) {
  const std::vector<int> rows = PuzzleContent::Rows(puzzle);
  const Vector4 board = BoardRect(puzzle);
  const float width = board.z - board.x;
  const float rowDepth = (board.w - board.y) / float(rows.size());
  std::vector<std::vector<float>> cols;
  for (int n : rows) cols.push_back(Columns(board.x, width, n));
  std::vector<PieceShape> pieces;
  int number = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const float z0 = board.y + rowDepth * float(r), z1 = z0 + rowDepth;
    for (int c = 0; c < rows[r]; ++c) {
      const float x0 = cols[r][size_t(c)], x1 = cols[r][size_t(c + 1)];
      PieceShape piece;
      char name[16];
      std::snprintf(name, sizeof name, "piece%02d", ++number);
      piece.name = name;
      piece.center = {(x0 + x1) / 2, (z0 + z1) / 2};
      piece.cell = {x0, z0, x1, z1};
      const float scale = std::min({x1 - x0, rowDepth, 0.95f});  // a row's pieces share their width
      // Counter-clockwise (x right, z up): near edge left to right, right edge, far edge right
      // to left, left edge. A horizontal edge is split where the other row's columns meet it.
      auto horizontal = [&](float z, size_t otherRow, bool near, std::vector<Vector2>& pts, float cut) {
        std::vector<float> xs{x0, x1};
        if (otherRow < rows.size())
          for (float x : cols[otherRow])
            if (x > x0 + 1e-4f && x < x1 - 1e-4f) xs.push_back(x);
        std::sort(xs.begin(), xs.end());
        if (!near) std::reverse(xs.begin(), xs.end());
        const Vector2 out{0, near ? -1.0f : 1.0f};
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
          int sign = 0;
          if (otherRow < rows.size()) {
            const size_t lowRow = near ? otherRow : r;
            const int key = int(lowRow) * 1000 + int(std::lround((xs[i] + xs[i + 1]) * 50));
            sign = TabSide(puzzle, key, 7) * (near ? -1 : 1);
          }
          Edge(pts, {xs[i], z}, {xs[i + 1], z}, out, sign, std::min({std::fabs(xs[i + 1] - xs[i]), rowDepth, 0.95f}),
               cut);
        }
      };
      auto vertical = [&](float x, int otherCol, bool right, std::vector<Vector2>& pts, float cut) {
        int sign = 0;
        if (otherCol >= 0 && otherCol < rows[r]) {
          const int lowCol = right ? c : otherCol;
          sign = TabSide(puzzle, int(r) * 1000 + lowCol, 3) * (right ? 1 : -1);
        }
        const Vector2 a{x, right ? z0 : z1}, b{x, right ? z1 : z0};
        Edge(pts, a, b, {right ? 1.0f : -1.0f, 0}, sign, scale, cut);
      };
      std::vector<Vector2> pts;
      horizontal(z0, r - 1, true, pts, cut);
      vertical(x1, c + 1, true, pts, cut);
      horizontal(z1, r + 1, false, pts, cut);
      vertical(x0, c - 1, false, pts, cut);
      for (Vector2& p : pts) p -= piece.center;
      piece.outline = std::move(pts);
      pieces.push_back(std::move(piece));
    }
  }
  return pieces;
}

}  // namespace

std::vector<PieceShape> Pieces(int puzzle) {
  // Round knobs; where a piece's centre would not see all of its outline (the tile is drawn as
  // a fan about it), the knobs of the whole puzzle flatten until every centre does.
  std::vector<PieceShape> pieces;
  for (float cut : {22.0f, 28.0f, 35.0f, 45.0f, 60.0f}) {
    pieces = Cut(puzzle, cut);
    if (std::all_of(pieces.begin(), pieces.end(), [](const PieceShape& p) { return IsStarShaped(p.outline); })) break;
  }
  return pieces;
}

namespace {

// The tile of a piece lying flat: the outline's x-y becomes the board's x-z, the extrusion the
// height, and the top face carries the piece's part of the picture.
std::shared_ptr<Mesh> PieceMesh(const PieceShape& piece, const Vector4& board) {
  std::shared_ptr<Mesh> mesh = Mesh::ExtrudedTile(piece.outline, kTileDepth);
  const float w = board.z - board.x, d = board.w - board.y;
  for (MeshVertex& v : mesh->vertices) {
    const Vector3 p = v.position, n = v.normal;
    v.position = {p.x, -p.z, p.y};
    v.normal = {n.x, -n.z, n.y};
    v.uv = {(piece.center.x + p.x - board.x) / w, (piece.center.y + p.y - board.y) / d};
  }
  mesh->MarkChanged();
  return mesh;
}

GameObject* BuildModel(int puzzle, GameObject* parent) {
  GameObject* root = GameObject::Create("Puzzle" + std::to_string(puzzle), parent);
  root->SetActive(false);
  root->AddComponent<PazzleControl>();
  const Vector4 board = BoardRect(puzzle);
  std::shared_ptr<Texture> picture = UITexture::LoadTexture(PuzzleContent::PictureResource(puzzle));
  // The board: a slab with the picture, dimmed, where the pieces go.
  GameObject* base = GameObject::Create("base", root);
  const float margin = 0.14f;
  base->transform().localPosition = {(board.x + board.z) / 2, -kTileDepth / 2 - 0.035f, (board.y + board.w) / 2};
  auto slab = std::make_shared<Material>(MaterialKind::Opaque, Color{0.3f, 0.3f, 0.36f, 1});
  slab->lit = true;
  slab->cullBack = true;
  base->AddComponent<MeshRenderer>(Mesh::Box({board.z - board.x + 2 * margin, 0.05f, board.w - board.y + 2 * margin}),
                                   slab);
  GameObject* ghost = GameObject::Create("base_picture", root);
  ghost->transform().localPosition = {(board.x + board.z) / 2, -kTileDepth / 2 - 0.005f, (board.y + board.w) / 2};
  ghost->transform().localEulerAngles = {90, 0, 0};
  auto ghostMat = std::make_shared<Material>(MaterialKind::Opaque, Color{0.2f, 0.19f, 0.26f, 1});
  ghostMat->SetTexture("_MainTex", picture);
  ghost->AddComponent<MeshRenderer>(Mesh::Quad(board.z - board.x, board.w - board.y), ghostMat);
  for (const PieceShape& piece : Pieces(puzzle)) {
    GameObject* go = GameObject::Create(piece.name, root);
    go->transform().localPosition = {piece.center.x, 0, piece.center.y};
    auto mat = std::make_shared<Material>(MaterialKind::Opaque, Color::white());
    mat->lit = true;
    mat->SetTexture("_MainTex", picture);
    go->AddComponent<MeshRenderer>(PieceMesh(piece, board), mat);
    Vector2 lo = piece.outline[0], hi = piece.outline[0];
    for (const Vector2& p : piece.outline) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    BoxCollider* box = go->AddComponent<BoxCollider>();
    box->center = {(lo.x + hi.x) / 2, 0, (lo.y + hi.y) / 2};
    box->size = {hi.x - lo.x, kTileDepth, hi.y - lo.y};
  }
  root->SetActive(true);
  return root;
}

}  // namespace

Resources::Factory Template(int puzzle) {
  return [puzzle](GameObject* parent) { return BuildModel(puzzle, parent); };
}

}  // namespace PuzzleModels
