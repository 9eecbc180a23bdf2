#pragma once
// How a mesh is drawn: a blend kind, named colour properties and a main texture with an
// offset and a scale. Shared by pointer: a material edited once (say its "_TintColor")
// changes every renderer that uses it. Main thread only.
//
// The fragment colour is  texture(uv * scale + offset) * vertex colour * "_Color" * "_TintColor"
// (each colour property white unless set), then fog. Additive materials add that colour times
// its alpha to what is behind; alpha-blend ones blend by alpha; opaque ones write depth.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

class Texture;

enum class MaterialKind { Opaque, AlphaBlend, Additive };

class Material {
 public:
  explicit Material(MaterialKind kind = MaterialKind::Opaque, Color color = Color::white()) : kind(kind) {
    SetColor("_Color", color);
  }

  MaterialKind kind;
  // Simple directional light (on boxes and tiles) instead of flat colour.
  bool lit = false;
  // Draw order among transparent materials at equal depth; higher draws later.
  int renderQueue = 0;
  // Drawn without the depth test (over whatever stands in front of it), for markers that
  // must stay visible; give it a high renderQueue so it draws after the rest.
  bool overlay = false;
  // For closed meshes seen only from outside (their faces wound counter-clockwise as seen
  // from outside, as Mesh's boxes and tiles are): faces turned away from the camera are not
  // drawn. Not for objects mirrored by a negative scale.
  bool cullBack = false;

  void SetColor(const std::string& name, const Color& color) { colors_[name] = color; }
  // White for a property never set.
  Color GetColor(const std::string& name) const;
  bool HasProperty(const std::string& name) const { return colors_.count(name) != 0; }
  // "_Color" shortcut.
  Color color() const { return GetColor("_Color"); }
  void SetColor(const Color& color) { SetColor("_Color", color); }

  // Textures by property name; only "_MainTex" is sampled.
  void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
  Texture* GetTexture(const std::string& name) const;
  std::shared_ptr<Texture> mainTexture() const { return mainTexture_; }
  void SetTextureOffset(const std::string& name, const Vector2& offset);
  Vector2 GetTextureOffset(const std::string& name) const;
  void SetTextureScale(const std::string& name, const Vector2& scale);
  Vector2 GetTextureScale(const std::string& name) const;
  Vector2 mainTextureOffset() const { return offset_; }
  Vector2 mainTextureScale() const { return scale_; }

  bool transparent() const { return kind != MaterialKind::Opaque; }
  // The final colour multiplier: "_Color" * "_TintColor" (white where unset).
  Color CombinedColor() const;

 private:
  std::map<std::string, Color> colors_;
  std::shared_ptr<Texture> mainTexture_;
  Vector2 offset_{0, 0};
  Vector2 scale_{1, 1};
};
