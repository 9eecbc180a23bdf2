#pragma once
// The game's pictures, drawn by code in one look: dark gradients, neon accents, round shapes.
#include <string>
#include <vector>

#include "content/tools/Canvas.h"

struct Song;
struct SongInfo;

class ArtPainter {
 public:
  static Canvas Cover(const SongInfo& info, const Song& song);  // 256 x 256
  static Canvas Icon(int number);                                // 128 x 128, number 1..15
  static Canvas Grade(const std::string& letters);               // 256 x 128: "D".."SSS", "W"
  // Medal sprites by name ("HZ_None", "HZ_3", ..., "HZ_100_2", "c_Yin", "c_GLOD", "wing1", "wing2").
  static Canvas Medal(const std::string& sprite);
  static std::vector<std::string> MedalSprites();
  // Interface pieces by name ("star_on", "lock", "diamond", ...).
  static Canvas Ui(const std::string& name);
  static std::vector<std::string> UiSprites();
};
