#pragma once
// UTF-8 helpers for text widgets. Malformed bytes decode as U+FFFD, one per bad byte, so
// that text from outside never breaks layout or editing.
#include <string>
#include <string_view>
#include <vector>

namespace Utf8 {
// The code points of `text`.
std::vector<char32_t> Decode(std::string_view text);
// Appends the UTF-8 form of `cp` (invalid code points become U+FFFD).
void Append(std::string& out, char32_t cp);
std::string Encode(const std::vector<char32_t>& cps);
size_t CodePointCount(std::string_view text);
// The first `maxCodePoints` code points of `text`, never cutting a sequence in half.
std::string Truncate(std::string_view text, size_t maxCodePoints);
}  // namespace Utf8
