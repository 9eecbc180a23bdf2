#!/usr/bin/env bash
# The stop-signal fault loop: a headless run of three plays (which renders a song to the end
# and stores it in <data>/songs) is stopped at random moments by SIGKILL, SIGTERM or SIGINT,
# again and again on one data folder. After each stop it checks what a player would lose:
#   - SIGTERM / SIGINT end the run within 10 s with 143 / 130, SIGKILL gives 137 (each 0 when the
#     run had already finished);
#   - the preference store passes SQLite's integrity check and its progress never goes back
#     (the count of plays of song 1 only grows);
#   - every other round starts without the stored song, so the run writes it again; a
#     temporary song copy left by a killed run ("*.song.tmp<pid>") is gone once the next run
#     has started, and the folder never holds more files than its bound.
# A last run, left alone, must end with status 0.
# Usage: scripts/fault-loop.sh [ROUNDS] [BUILD_DIR]     (defaults: 20, build/test; a whole run takes
# a few minutes, so a round takes half of that on average)
# Prints one line per round and a summary; exits 1 when any check failed.
set -uo pipefail
rounds=${1:-20}
build=${2:-build/test}
root=$(cd "$(dirname "$0")/.." && pwd)
case $build in /*) game="$build/app/slashbeat" ;; *) game="$root/$build/app/slashbeat" ;; esac
[ -x "$game" ] || { echo "fault-loop: no game binary at $game (build first)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "fault-loop: needs the sqlite3 command (apt-get install sqlite3)" >&2; exit 2; }
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
work=$(mktemp -d /tmp/sb-fault-loop-XXXXXX)
trap 'rm -rf "$work"' EXIT
data="$work/data"
kept=6  # SongLibrary::kStoredSongsKept
# Three plays of song 1: the play, then REPLAY twice from the result panel.
script="$work/three-plays.txt"
# The consent panel comes on the first run only; an interstitial ad may follow a result.
cat >"$script" <<'SCRIPT'
wait-for btnAgree|award/get_btn_2 600
click-if btnAgree
wait-for award/get_btn_2 600
click award/get_btn_2
wait-for returnBTN/replay|Advertisement/Close 10
click-if Advertisement/Close
wait-for returnBTN/replay 10
click returnBTN/replay
wait-for award/get_btn_2 600
click award/get_btn_2
wait-for returnBTN/replay|Advertisement/Close 10
click-if Advertisement/Close
wait-for returnBTN/replay 10
click returnBTN/replay
wait-for award/get_btn_2 600
quit
SCRIPT
args=(--headless --data-dir "$data" --song 1 --autoplay --ui-script "$script")
failures=0
plays_before=0

fail() {
  echo "  FAILED: $*"
  failures=$((failures + 1))
}

plays_of_song1() {
  sqlite3 "file:$data/prefs.sqlite?mode=ro" "SELECT value FROM prefs WHERE key = 'LevelFirstIn1easy'" 2>/dev/null || true
}

check_store() {
  [ -f "$data/prefs.sqlite" ] || return 0
  local verdict plays
  verdict=$(sqlite3 "$data/prefs.sqlite" "PRAGMA integrity_check" 2>&1)
  [ "$verdict" = ok ] || fail "store integrity: $verdict"
  plays=$(plays_of_song1)
  plays=${plays:-0}
  [ "$plays" -ge "$plays_before" ] || fail "plays of song 1 went back from $plays_before to $plays"
  plays_before=$plays
}

# Measures one whole run first: the stops fall anywhere within it.
start=$(date +%s.%N)
"$game" "${args[@]}" >"$work/out" 2>"$work/err"
status=$?
whole=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')
[ $status -eq 0 ] || fail "the measuring run ended with $status: $(tail -2 "$work/err")"
ls "$data/songs"/*.song >/dev/null 2>&1 || fail "the measuring run stored no song"
check_store
[ "$plays_before" -ge 3 ] || fail "the measuring run counted $plays_before plays of song 1, not 3"
echo "a whole run of three plays: ${whole} s"

signals=(KILL TERM INT)
counts_KILL=0 counts_TERM=0 counts_INT=0
for ((round = 1; round <= rounds; round++)); do
  sig=${signals[RANDOM % 3]}
  delay=$(awk -v w="$whole" -v r=$RANDOM 'BEGIN { printf "%.2f", w * r / 32767 }')
  # Every other round starts without the stored song, so that the run renders and writes it
  # again (and a stop may fall while it does).
  [ $((round % 2)) -eq 1 ] && rm -f "$data/songs"/*.song
  stale=$(ls "$data/songs" 2>/dev/null | grep -c '\.song\.tmp[0-9]*$')
  "$game" "${args[@]}" >"$work/out" 2>"$work/err" &
  pid=$!
  sleep 0.5
  # Whatever a killed run left behind is cleared once this one has started.
  left=$(ls "$data/songs" 2>/dev/null | grep '\.song\.tmp[0-9]*$' | grep -v "\.tmp$pid\$" | wc -l)
  [ "$left" -eq 0 ] || fail "round $round: $left temporary copies of gone runs still there at start"
  sleep "$delay"
  kill -s "$sig" $pid 2>/dev/null
  sent=$(date +%s)
  while kill -0 $pid 2>/dev/null; do
    if [ $(($(date +%s) - sent)) -gt 10 ] && [ "$sig" != KILL ]; then
      fail "round $round: SIG$sig did not end the run within 10 s"
      kill -s KILL $pid
      break
    fi
    sleep 0.1
  done
  wait $pid
  status=$?
  case $sig in
    KILL) want="137 0" ;;
    TERM) want="143 0" ;;
    INT) want="130 0" ;;
  esac
  [[ " $want " == *" $status "* ]] || fail "round $round: SIG$sig gave status $status: $(tail -2 "$work/err")"
  files=$(ls "$data/songs" 2>/dev/null | grep -c -E '\.song$|\.song\.tmp[0-9]+$')
  [ "$files" -le $((kept + 1)) ] || fail "round $round: $files song files (bound $kept)"
  check_store
  eval "counts_$sig=\$((counts_$sig + 1))"
  printf 'round %2d: SIG%-4s after %5.2f s -> status %3d; %d stale copies before, song files %d, plays of song 1 %s\n' \
    "$round" "$sig" "$delay" "$status" "$stale" "$files" "$plays_before"
done

"$game" "${args[@]}" >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 0 ] || fail "the last run ended with $status: $(tail -2 "$work/err")"
left=$(ls "$data/songs" 2>/dev/null | grep -c '\.song\.tmp[0-9]*$')
[ "$left" -eq 0 ] || fail "the last run left $left temporary copies"
check_store
echo "fault loop: $rounds rounds (SIGKILL $counts_KILL, SIGTERM $counts_TERM, SIGINT $counts_INT), $failures failed checks"
[ $failures -eq 0 ]
