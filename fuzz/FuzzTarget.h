#pragma once
// Every fuzz target defines the libFuzzer entry point below. The same source builds two ways:
// with clang's libFuzzer (fuzz/run), and with the normal compiler linked to ReplayMain.cpp,
// which feeds it every file of the committed corpus and of the crashes found so far (a CTest
// entry per target), so a fault once found stays fixed.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
