#pragma once
// The window system's own time of a key or button event that SDL hands over as a window
// system message (SDL_SYSWMEVENT). Its own file: the X11 headers it needs define names
// (KeyCode, None) that the rest of the engine uses.
#include <cstdint>

union SDL_Event;

enum class WindowSystemEventKind { Other, Key, Button };

// The kind of `event`'s window-system message; for a key or button, its server time in ms.
WindowSystemEventKind WindowSystemEventTime(const SDL_Event& event, uint32_t& serverMs);
