/*
 * Converts between UTF-8 bytes and code points. Decode, CodePointCount and Truncate all step
 * through the text with Next, so they agree on where each code point ends, even in malformed text.
 * Encode goes the other way through Append. Since bad input comes back as U+FFFD, decoding and
 * encoding again can change such text.
 */
#include "engine/ui/Utf8.h"

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i`, advancing `i`; bad input yields U+FFFD and one byte.
char32_t Next(std::string_view s, size_t& i) {
  // The caller makes sure that i is inside s. Next moves it by at least one byte, which is what
  // ends the callers' loops.
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + len > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // The lowest value that needs each length, indexed by len; anything smaller is an overlong form.
  // C0 80 yields 0, below 0x80, so it is refused, as are surrogates and values past 0x10FFFF.
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += len;
  return cp;
}
}  // namespace

namespace Utf8 {
std::vector<char32_t> Decode(std::string_view text) {
  std::vector<char32_t> out;
  // No code point takes less than one byte, so the byte count is room enough.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) out.push_back(Next(text, i));
  return out;
}

void Append(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string Encode(const std::vector<char32_t>& cps) {
  std::string out;
  for (char32_t c : cps) Append(out, c);
  return out;
}

size_t CodePointCount(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n) Next(text, i);
  return n;
}

std::string Truncate(std::string_view text, size_t maxCodePoints) {
  size_t i = 0;
  for (size_t n = 0; n < maxCodePoints && i < text.size(); ++n) Next(text, i);
  return std::string(text.substr(0, i));
}
}  // namespace Utf8
