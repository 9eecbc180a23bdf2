#include "content/SongLevels.h"

#include <cmath>
#include <iterator>

namespace {

// Hundredths of a dB per song number, 0 (the tutorial) first.
constexpr int kLevels[] = {
#include "content/SongLevels.inc"
};

}  // namespace

int SongLevelCentiDb(int number) {
  return number >= 0 && number < static_cast<int>(std::size(kLevels)) ? kLevels[number] : 0;
}

float SongLevel(int number) { return static_cast<float>(std::pow(10.0, SongLevelCentiDb(number) / 2000.0)); }
