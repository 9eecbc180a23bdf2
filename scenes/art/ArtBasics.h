#pragma once
// What the play scene's 3D art is built with: the lanes' measures, materials, objects with a
// mesh, and the procedural stripe texture and panel. Every 3D part of the scene (scenes/art/,
// the lanes and the camera in scenes/parts/) uses these; the widgets use the UI kit instead.
// Main thread only; needs a current world.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

class AnimationClip;
class GameObject;
class Mesh;
class MeshRenderer;
class Texture;

namespace Art {

// The lanes' centres are this far left and right of the track's middle.
constexpr float kLaneX = 1.1f;
// Notes float this high over the track; their shadows lie 1.3 below them, on the road.
constexpr float kNoteY = 1.3f;
constexpr float kTrackLength = 170.0f;
constexpr float kLaneTop = 100.0f;  // far end of a lane: notes spawn whole seconds of travel from here
// The camera at rest: its place, its downward pitch in degrees and its vertical field.
constexpr Vector3 kEye{0, 4.2f, -7.5f};
constexpr float kEyePitch = 13;
constexpr float kFieldOfView = 62;

// A material of `kind` in colour `c`; `lit` ones take the scene's light.
std::shared_ptr<Material> MakeMaterial(MaterialKind kind, Color c, bool lit = false);

// An object at `pos` under `parent` (or at the top of the scene). The scene's roots are made
// switched off (MakeRoot) and switched on in order at the end, so that every component's
// settings are in place before its Awake, as a scene file would have them.
GameObject* MakeObject(const std::string& name, GameObject* parent = nullptr, Vector3 pos = {0, 0, 0});
GameObject* MakeRoot(const std::string& name, Vector3 pos = {0, 0, 0});

// Draws `mesh` in `mat` on `go`.
MeshRenderer* Draw(GameObject* go, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat);
// An object with a box of `size`.
GameObject* Block(const std::string& name, GameObject* parent, Vector3 pos, Vector3 size, std::shared_ptr<Material> m);

// A clip that scales its object from `from` to 1 over `time` seconds (a pop).
std::shared_ptr<AnimationClip> PopClip(const std::string& name, float from, float time);

// A repeating texture of `bars` soft bright bars across a dark ground, for scrolling strips.
std::shared_ptr<Texture> StripeTexture(const std::string& name, int bars);
// A unit rectangle (x-y, facing -z) with the same bars in its vertex colours.
std::shared_ptr<Mesh> StripePanel(int bars);

}  // namespace Art
