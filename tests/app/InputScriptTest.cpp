/*
 * Gives ParseInputScript short scripts as text and checks either the presses it returns, sorted by
 * sample, or the exact error it leaves when it returns nothing.
 */
#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace {

TEST(InputScriptTest, ReadsPressesInSampleOrderAndSkipsCommentsAndBlankLines) {
  std::string error;
  // The 96000 press comes first in the text but must come out last, and its line ends in \r\n, so
  // the carriage return must not become part of "down".
  auto presses = ParseInputScript("# two lanes\n\n96000 2 down\r\n48000 1 down\n48000 1 up\n", error);
  ASSERT_TRUE(presses) << error;
  ASSERT_EQ(3u, presses->size());
  EXPECT_EQ(48000, (*presses)[0].sample);
  EXPECT_TRUE((*presses)[0].down);
  EXPECT_FALSE((*presses)[1].down) << "equal samples keep their file order";
  EXPECT_EQ(2, (*presses)[2].lane);
}

TEST(InputScriptTest, NegativeSamplesArePressesDuringTheLeadIn) {
  std::string error;
  // The samples run downwards, so the result is the reverse of the text; -2147483648 is the lowest
  // 32-bit value and still accepted.
  auto presses = ParseInputScript("0 1 down\n-24000 2 down\n-2147483648 1 up\n", error);
  ASSERT_TRUE(presses) << error;
  ASSERT_EQ(3u, presses->size());
  EXPECT_EQ(-2147483648LL, (*presses)[0].sample);
  EXPECT_EQ(-24000, (*presses)[1].sample);
  EXPECT_EQ(0, (*presses)[2].sample);
}

TEST(InputScriptTest, ABadLineIsNamedWithItsNumber) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"100 1 down\n100 3 up\n", "line 2: lane must be 1 or 2"},
      {"100 1 press\n", "line 1: action must be down or up"},
      {"2147483648 1 down\n", "line 1: sample out of range"},
      {"-2147483649 1 down\n", "line 1: sample out of range"},
      {"100 1\n", "line 1: expected '<sample> <lane> down|up', got '100 1'"},
      {"100 1 down extra\n", "line 1: expected '<sample> <lane> down|up', got '100 1 down extra'"},
  };
  // One bad line refuses the whole script, even after a good one as in the first case; the
  // out-of-range samples lie one past each 32-bit end.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseInputScript(c.text, error)) << c.text;
    EXPECT_EQ(c.error, error) << c.text;
  }
}

}  // namespace
