#include <gtest/gtest.h>

#include <string>

#include "engine/core/Md5.h"

// Known digests, from the empty text to one that spans two 64-byte blocks.
TEST(Md5Hex, KnownDigestsInLowerCaseHex) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, Md5Hex(c.in)) << c.in;
}
