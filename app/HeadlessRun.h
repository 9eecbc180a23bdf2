#pragma once
// The app's side of the plays it runs. It hands the play scene a PlaySession (autoplay or an
// input script, where judgements go, what happens when a play ends), keeps a record of every
// play it ran (its report and summary line, taken when the play ends, while its scene is
// still there), and, for a headless run, stands in for what a window and a player would give:
// it waits for the synthesised music to keep ahead of the clock and says when the run is
// over. (The out-of-health panel ends the play by itself when nobody takes its offer.)
//
//   HeadlessRun run(world, options);            // before the first scene loads
//   while (!run.Finished()) { run.BeforeFrame(); step the clock; world.Frame(); }
//   run.WriteReport(path); for (auto& line : run.SummaryLines()) puts(line);
//
// A play starts each time the play scene is built and ends when its result is stored, its
// trial is over, the player gave up, or its tutorial finished or failed. One per world, made
// after the world and gone before it; main thread only.
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "play/RhythmGameController.h"

class GameCenter;
class World;
struct PlaySession;

struct HeadlessRunOptions {
  bool headless = true;  // false: a window run, which only keeps the records
  int plays = 1;         // a headless run is over once this many plays have ended
  bool autoplay = false;
  bool useScript = false;
  std::vector<ScriptedPress> script;
  bool offersWait = false;  // PlaySession::offersWait
  // Nobody drives the screens (no UI script): after a play's result the run goes back to the
  // song list and starts the song the list has centred, as a player pressing MENU and PLAY
  // would, until `plays` plays have ended.
  bool startsNextPlay = false;
};

class HeadlessRun {
 public:
  HeadlessRun(World& world, HeadlessRunOptions options);
  ~HeadlessRun();
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

  const std::shared_ptr<PlaySession>& session() const { return session_; }

  // Headless: once before each frame.
  void BeforeFrame();
  // Headless: a few frames after the asked-for number of plays has ended.
  bool Finished() const;
  int endedPlays() const { return int(plays_.size()); }

  // The report of the plays run so far, a play still going last (as it stands now): one
  // object when the run asked for one play and ran at most one, else an array in play order.
  // Empty when no play was run.
  std::string ReportJson() const;
  // Writes ReportJson; false (and an error line) when there is none or the file fails.
  bool WriteReport(const std::string& path) const;
  // One "play: ..." line per play, as ReportJson orders them.
  std::vector<std::string> SummaryLines() const;

 private:
  struct Play {
    std::string report;  // compact JSON
    std::string summary;
  };
  void TrackPlay();
  void OnPlayEnded();
  bool IsCurrent(const GameCenter* center) const;
  // The record of the current play, or false when there is none.
  bool Snapshot(bool ended, Play& out) const;
  std::vector<Play> AllPlays() const;
  void WaitForMusic() const;
  // startsNextPlay: leaves a result once it is stored and starts the next play from the list.
  void StartNextPlay();

  World& world_;
  HeadlessRunOptions options_;
  std::shared_ptr<PlaySession> session_;
  std::vector<Judgement> judgements_;  // of the current play
  std::vector<Play> plays_;            // ended plays, in order
  std::weak_ptr<void> current_;        // the current play's GameCenter
  bool currentEnded_ = false;
  int lastEndedFrame_ = -1;
  float lastEndedAt_ = 0;       // unscaled game time of the last end
  int resultFrames_ = 0;        // frames the current play's result panel has been shown
  int listFrames_ = 0;          // frames on the song list since the last end
  bool nextPlayAsked_ = false;  // the list's PLAY was pressed for the next play
  bool stalled_ = false;        // the next play could not start: the run is over
  int hook_ = 0;
  std::shared_ptr<HeadlessRun*> alive_;  // what the play-ended callback holds on to
};
