#pragma once
// The wall clock as a timestamp for records kept outside the game's clock (the score server's
// log lines, the analytics file): UTC to the millisecond, "2027-01-02T13:52:03.123Z".
// Game logic never reads it (it runs on Time and the music clock). Any thread.
#include <string>

std::string UtcTimestamp();
