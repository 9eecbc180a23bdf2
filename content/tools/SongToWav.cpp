// song_to_wav <song number or resource name> <out.wav>: synthesises one song of the catalog
// (0 or "beat" is the tutorial song) and writes it as a 16-bit stereo WAV file at the song rate.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/SongCatalog.h"
#include "content/SongComposer.h"
#include "content/SongRenderer.h"

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine: 0x1234 becomes 34 12.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v & 0xFF));
  b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: song_to_wav <song number|resource> <out.wav>\n");
    return 2;
  }
  const std::string which = argv[1];
  const SongCatalog& catalog = SongCatalog::Get();
  const SongInfo* info = catalog.Find(which);
  // The name is tried first, so a resource named in digits would win over the number. Requiring
  // digits throughout keeps "12abc" from passing as song 12.
  if (!info && !which.empty() && which.find_first_not_of("0123456789") == std::string::npos) {
    const long n = std::strtol(which.c_str(), nullptr, 10);
    // strtol returns the largest long on overflow, which this range check turns away.
    if (n >= 0 && n < static_cast<long>(catalog.Songs().size())) info = &catalog.Songs()[static_cast<size_t>(n)];
  }
  if (!info) {
    std::fprintf(stderr, "song_to_wav: no song %s\n", which.c_str());
    return 1;
  }
  const Song song = SongComposer::Compose(*info);
  std::vector<float> mix(static_cast<size_t>(song.totalFrames) * 2);
  SongRenderer::RenderAll(song, mix.data());
  // mix.size() already counts both channels, so two bytes per sample give the full size.
  const uint32_t dataBytes = static_cast<uint32_t>(mix.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  for (char c : std::string("RIFF")) out.push_back(static_cast<uint8_t>(c));
  // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36.
  Put32(out, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 2);
  Put32(out, kSongSampleRate);
  // Bytes per second: two channels of two bytes make 4 per frame, the block size written next.
  Put32(out, kSongSampleRate * 4);
  Put16(out, 4);
  Put16(out, 16);
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  Put32(out, dataBytes);
  for (float x : mix) {
    // Clamped first, because a louder sample would wrap round to the opposite sign in 16 bits.
    // Full scale is 32767 both ways, so -1.0 becomes -32767.
    const long v = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))));
  }
  FILE* f = std::fopen(argv[2], "wb");
  // fclose is checked too, since buffered data may only reach the disk, and fail, at that point.
  if (!f || std::fwrite(out.data(), 1, out.size(), f) != out.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "song_to_wav: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("song_to_wav: %s (%s, %.1f s) written to %s\n", info->resource.c_str(), StyleName(song.style),
              static_cast<double>(song.totalFrames) / kSongSampleRate, argv[2]);
  return 0;
}
