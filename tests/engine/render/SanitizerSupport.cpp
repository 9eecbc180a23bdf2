// Leak checks in sanitizer builds: the GL driver (Mesa, with LLVM) keeps allocations for the
// life of the process and is unloaded before the leak check runs, which would leave its
// allocations unattributed. Keeping it loaded lets them be named and set aside; leaks in our
// own code are still reported.
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepDriverLoaded {
  KeepDriverLoaded() {
    for (const char* lib : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
      dlopen(lib, RTLD_NOW | RTLD_NODELETE);
  }
} keepDriverLoaded;
}  // namespace

extern "C" const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\nleak:libLLVM\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\n";
}
