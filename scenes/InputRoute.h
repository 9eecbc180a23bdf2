#pragma once
// The game's one input route, wired once per world: the input system collects touches, the
// mouse and keys; in its Input phase the widgets take what they are pressed on; a press that
// no widget took goes on to the 3D colliders (through the main camera) and stays visible to
// the lanes, which skip taken touches. Installs the input system, the UI and the colliders'
// system where the world lacks them. Calling it again changes nothing.
class World;
class UISystem;

UISystem* InstallInputRoute(World& world);
