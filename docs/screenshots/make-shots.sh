#!/usr/bin/env bash
# Re-takes the README's screenshots of the menus and panels, each on a data folder of its own
# made here and removed after. Run from anywhere:
#   docs/screenshots/make-shots.sh [build folder, default build/test]
# The calibration picture needs a window (xvfb-run) and is skipped without one; the rank board
# (rank-board.txt, a board that already holds other players) and the hit errors (hit-errors.txt,
# a play of late presses) are taken by hand as their scripts' first lines say.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
game=$root/${1:-build/test}/app/slashbeat
shots=docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# run DATA ARGS...: one run of the game on the data folder DATA; its log only on a failure.
run() {
  local data=$1
  shift
  if ! "$game" --data-dir "$work/$data" "$@" >"$work/log" 2>&1; then
    tail -20 "$work/log" >&2
    echo "make-shots: failed: $*" >&2
    exit 1
  fi
}

echo "the song list, settings, loading, a play, pause, result, trial end"
run menu --headless --song 1 --frames 2
run menu --headless --autoplay --ui-script $shots/shots.txt

echo "revive, medal, a video over the result, the list's badges, the speed control"
run panels --headless --song 1 --frames 2
run panels --headless --song 1 --diff d2 --autoplay --ui-script $shots/panels.txt

echo "the pre-play offers (the second play of a song offers double health, the third the sword)"
run offers --headless --song 1 --frames 2
run offers --headless --ui-script $shots/double-hp.txt
run offers --headless --ui-script $shots/gold-sword.txt

echo "the locked tip by what opens a song (trial plays, stars, diamonds), an endless result"
run locked --headless --song 1 --frames 2
run locked --headless --ui-script $shots/locked.txt
sqlite3 "$work/locked/prefs.sqlite" "INSERT OR REPLACE INTO prefs(key, type, value) VALUES ('NowStarNum1', 0, 13)"
sqlite3 "$work/locked/prefs.sqlite" "UPDATE prefs SET value = 20 WHERE key = 'NowMusicID'"
run locked --headless --ui-script $shots/locked-price.txt
run endless --headless --song 1 --frames 2
run endless --headless --ui-script $shots/endless-result.txt

echo "energy: a low meter, its buy panel, and the meter without the server's time"
run energy --headless --autoplay --set ad_fill_rate=0 --ui-script tests/app/scripts/energy-day.txt
sqlite3 "$work/energy/prefs.sqlite" "UPDATE prefs SET value = 1 WHERE key = 'TestEnergy'"
run energy --headless --ui-script $shots/energy-shots.txt
run energy --headless --set time_site=http://127.0.0.1:1/ --ui-script $shots/energy-no-time.txt

echo "daily rewards: the sign-in on day 4 after day 1, the lottery wheel, the coin shop, the gold box"
run daily --headless --autoplay --ui-script tests/app/scripts/daily-day1.txt
seen=$(sqlite3 "$work/daily/prefs.sqlite" "SELECT value FROM prefs WHERE key = 'netTimeSeen'")
offset=$(( $(date -d "${seen%.*}" +%s) - $(date +%s) + 3 * 86400 ))
run daily --headless --set builtin_clock_offset=$offset --ui-script $shots/daily.txt
run goldbox --headless --song 1 --frames 2
sqlite3 "$work/goldbox/prefs.sqlite" "INSERT OR REPLACE INTO prefs(key, type, value) VALUES ('allBoxNum', 0, 10)"
run goldbox --headless --ui-script $shots/gold-box.txt

echo "the consent panel, the shop (two products owned) and the billing card"
run shop --headless --autoplay --ui-script $shots/shop.txt

echo "the profile panel and badge, at 540x960 and 1280x720"
for size in 540x960 1280x720; do
  run profile-$size --headless --song 1 --frames 2
  sed "s/SIZE/$size/g" $shots/profile.txt >"$work/profile-$size.txt"
  run profile-$size --headless --size $size --ui-script "$work/profile-$size.txt"
done

if command -v xvfb-run >/dev/null; then
  echo "calibration (in a window)"
  run calibration --headless --song 1 --frames 2
  if ! xvfb-run -a "$game" --data-dir "$work/calibration" --ui-script $shots/calibration.txt >"$work/log" 2>&1; then
    tail -20 "$work/log" >&2
    echo "make-shots: the calibration run failed" >&2
    exit 1
  fi
  run calibration-retry --headless --song 1 --frames 2
  if ! xvfb-run -a "$game" --data-dir "$work/calibration-retry" --ui-script $shots/calibration-retry.txt >"$work/log" 2>&1; then
    tail -20 "$work/log" >&2
    echo "make-shots: the calibration retry run failed" >&2
    exit 1
  fi
fi
echo "done"
