#pragma once
// The play scene's three sceneries, each one root the controller switches between (its
// SenceOBJ list): "SenceOBJ1" a city of lit towers, "SenceOBJ2" neon arches over the road,
// "SenceOBJ3" a starfield of floating rocks. Each has its own look, its own bend driver, a
// BGEff with its palette and tinted parts, a ring of spectrum cubes ahead and a scrolling glow
// strip along each side of the road. Only the active scenery's components run. Each is made
// on, at the top of the scene; the scene switches them off once built.
#include <string>

class Camera;
class GameObject;

GameObject* BuildCity(const std::string& name, Camera* cam);
GameObject* BuildArches(const std::string& name, Camera* cam);
GameObject* BuildStarfield(const std::string& name, Camera* cam);
