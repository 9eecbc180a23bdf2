#pragma once
// MD5 digests as text, for the score server's gift codes and the game that answers them.
// Not for security: MD5 is only the checksum both sides of that exchange agree on.
#include <string>

// Lower-case hex MD5 of the bytes of `text`: always 32 characters. Thread-safe.
std::string Md5Hex(const std::string& text);
