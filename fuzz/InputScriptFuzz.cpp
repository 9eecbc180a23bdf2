// The headless input script parser on any text: a script or a reason, and every press of a
// script it accepts lies on lane 1 or 2 at a sample that is not negative.
#include <cstdlib>
#include <string>

#include "app/InputScript.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = ParseInputScript(text, error);
  if (!script) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (const ScriptedPress& p : *script)
    if (p.sample < 0 || (p.lane != 1 && p.lane != 2)) std::abort();
  return 0;
}
