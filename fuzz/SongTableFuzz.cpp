// The song table on any text: every field of the first lines reads back as text and as a
// number without fault, and the values the play takes from a line stay in their ranges.
#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "data/CSV.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (Log::SetEcho(false), true);
  (void)quiet;
  CSV table;
  table.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  const int rows = int(std::min<size_t>(table.m_ArrayData.size() + 1, 160));
  for (int row = -1; row <= rows; ++row) {
    for (int col = -1; col <= 11; ++col) {
      (void)table.getInt(row, col);
      (void)table.getString(row, col);
    }
    const std::string name = table.GetResourceName(row);
    if (name.find('/') != std::string::npos || name == "..") std::abort();
    if (table.GetSceneIndex(row) < -1) std::abort();
    (void)table.GetName(row);
  }
  Log::Clear();
  return 0;
}
