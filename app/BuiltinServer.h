#pragma once
// The game's own score server inside the game: when the "score_server" setting is "builtin"
// (its default), a server is started on loopback at a free port, with the boards in
// "<dataDir>/scores.sqlite", and the setting is pointed at it for this run. The server is a
// service of the world and stops with it. A server that cannot start (its folder full or
// refused, its file not a regular file) is logged; the setting stays "builtin" and the game
// runs offline: no request is sent for a board, which shows as offline, and the server clock
// falls back as without a network. The "builtin_clock_offset" setting moves the server's clock (the
// game's default time site) ahead by that many seconds.
#include <string>

class World;

void StartBuiltinServerIfDefault(World& world, const std::string& dataDir);
