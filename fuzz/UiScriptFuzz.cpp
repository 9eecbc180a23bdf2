// The UI driver's script parser on any text: a script, or a reason that names its line.
#include <cstdlib>
#include <string>

#include "app/UiScript.h"
#include "fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = UiScript::Parse(text, error);
  if (!script && error.rfind("line ", 0) != 0) std::abort();
  if (script && script->state() != UiScript::State::Running) std::abort();
  return 0;
}
