// content_gen <resource dir>: writes the song table, every chart and every picture of the game.
// Output depends only on this program, so two runs give the same bytes.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/ChartBuilder.h"
#include "content/HitSounds.h"
#include "content/SongCatalog.h"
#include "content/PuzzleContent.h"
#include "content/SongComposer.h"
#include "content/tools/ArtPainter.h"
#include "content/tools/PuzzleArt.h"

namespace fs = std::filesystem;

namespace {

// Binary mode stops the library from turning line ends into a platform's own, which would change
// the bytes between systems. If the open fails, the stream is already in a failed state, the write
// does nothing and the result is false.
bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

bool Save(const Canvas& c, const fs::path& path) {
  if (c.SavePng(path.string())) return true;
  std::fprintf(stderr, "content_gen: cannot write %s\n", path.string().c_str());
  return false;
}

}  // namespace

// Exit code 2 means wrong arguments, 1 a folder or file that could not be written, 0 success.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: content_gen <resource dir>\n");
    return 2;
  }
  const auto t0 = std::chrono::steady_clock::now();
  const fs::path root = argv[1];
  std::error_code ec;
  // A folder that already exists is no error for create_directories, so the tool can run again
  // over its earlier output. Without its folder each later write would fail, hence the early
  // return.
  for (const char* dir : {"Chartbook", "Cover", "icon", "Grade", "Medal", "UI", "Sound", "Puzzle"}) {
    fs::create_directories(root / dir, ec);
    if (ec) {
      std::fprintf(stderr, "content_gen: cannot create %s: %s\n", (root / dir).string().c_str(), ec.message().c_str());
      return 1;
    }
  }
  const SongCatalog& catalog = SongCatalog::Get();
  bool ok = WriteText(root / "music.txt", catalog.TableText());
  size_t notes = 0;
  for (const SongInfo& info : catalog.Songs()) {
    const Song song = SongComposer::Compose(info);
    // Both charts come from the one composed song, and the difficulty goes on the end of the name:
    // a resource called x gives x1.json and x2.json.
    for (int diff = 1; diff <= 2; ++diff) {
      Chart chart = ChartBuilder::Build(song, info, diff);
      notes += chart.taps.size() + chart.holds.size();
      // &= evaluates its right side even when ok is already false, so one failed file does not
      // keep the later ones from being written.
      ok &= WriteText(root / "Chartbook" / (info.resource + std::to_string(diff) + ".json"), ChartBuilder::ToJson(chart));
    }
    ok &= Save(ArtPainter::Cover(info, song), root / "Cover" / (info.resource + ".png"));
  }
  for (int i = 1; i <= 15; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.png", i);
    ok &= Save(ArtPainter::Icon(i), root / "icon" / name);
  }
  for (const char* g : {"D", "C", "B", "A", "S", "SS", "SSS", "W"}) {
    ok &= Save(ArtPainter::Grade(g), root / "Grade" / (std::string(g) + ".png"));
  }
  for (const std::string& m : ArtPainter::MedalSprites()) ok &= Save(ArtPainter::Medal(m), root / "Medal" / (m + ".png"));
  for (const std::string& u : ArtPainter::UiSprites()) ok &= Save(ArtPainter::Ui(u), root / "UI" / (u + ".png"));
  for (int p = 1; p <= PuzzleContent::kPuzzles; ++p)
    ok &= Save(PuzzleArt::Picture(p), root / (PuzzleContent::PictureResource(p) + ".png"));
  for (int i = 0; i < HitSounds::kCount; ++i) {
    const fs::path wav = root / (HitSounds::ResourceName(i) + ".wav");
    // Sounds do not pass through Save, so a failure is reported here.
    if (!HitSounds::WriteWav(wav.string(), HitSounds::Render(i))) {
      std::fprintf(stderr, "content_gen: cannot write %s\n", wav.string().c_str());
      ok = false;
    }
  }
  if (!ok) {
    std::fprintf(stderr, "content_gen: some files could not be written under %s\n", root.string().c_str());
    return 1;
  }
  // The time taken goes to the console alone; in a file it would make two runs differ.
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf("content_gen: %zu songs, %zu notes, written to %s in %.2f s\n", catalog.Songs().size(), notes,
              root.string().c_str(), secs);
  return 0;
}
