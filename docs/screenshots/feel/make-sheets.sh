#!/usr/bin/env bash
# Contact sheets of a play on each scenery: 12 frames of a headless autoplay of songs 1, 2 and
# 3 on HARD (the city, the second and the third scenery), six during the first long hold after
# 10 s and six in the densest two seconds of the chart, at 540x960 and 1280x720. Each sheet is
# docs/screenshots/feel/sheet-song<N>-<W>x<H>.png. Run from anywhere:
#   docs/screenshots/feel/make-sheets.sh [build folder, default build/test]
# Needs jq and ImageMagick (montage). The frames are timed from the moment the play's HUD shows
# (LEAD_IN seconds before the song's first sample: 3.05 by default, the start-up and count-in of a headless
# run).
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
cd "$root"
game=$root/${1:-build/test}/app/slashbeat
out=docs/screenshots/feel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
lead=${LEAD_IN:-3.05}

for song in 1 2 3; do
  # The chart's moments, from a report of the same play.
  "$game" --headless --song "$song" --diff d2 --autoplay --data-dir "$work/r$song" --report "$work/r$song.json" \
    >"$work/log" 2>&1 || { tail -20 "$work/log" >&2; exit 1; }
  read -r rate hold dense < <(jq -r '(if type == "array" then .[0] else . end) as $p | $p.sampleRate as $r |
      ([$p.judgements[] | select(.endSample - .startSample >= $r * 0.4 and .startSample >= $r * 10)][0].startSample) as $h |
      ([$p.judgements[].startSample] | sort) as $s |
      ([range(0; $s | length) | . as $i | {at: $s[$i], n: ([$s[] | select(. >= $s[$i] and . < $s[$i] + 2 * $r)] | length)}]
        | max_by(.n).at) as $d |
      "\($r) \($h // ($r * 20)) \($d)"' "$work/r$song.json")
  for size in 540x960 1280x720; do
    script=$work/s$song-$size.txt
    {
      echo "wait-for Combo 60"
      now=0
      n=0
      for start in "$hold" "$dense"; do
        for k in 0 1 2 3 4 5; do
          t=$(echo "$lead + $start / $rate - 0.1 + $k * 0.12" | bc -l)
          printf 'wait %.3f\n' "$(echo "$t - $now" | bc -l)"
          now=$t
          n=$((n + 1))
          echo "shot $work/f$song-$size-$(printf %02d $n).png"
        done
      done
      echo "quit"
    } >"$script"
    "$game" --headless --song "$song" --diff d2 --autoplay --size "$size" --data-dir "$work/d$song-$size" \
      --ui-script "$script" >"$work/log" 2>&1 || { tail -20 "$work/log" >&2; exit 1; }
    montage "$work"/f$song-$size-*.png -tile 6x2 -geometry "$([ "$size" = 540x960 ] && echo 180x320 || echo 320x180)+2+2" \
      -background '#111' "$out/sheet-song$song-$size.png"
    echo "$out/sheet-song$song-$size.png: hold at $(echo "$hold / $rate" | bc -l | cut -c1-5) s, dense from $(echo "$dense / $rate" | bc -l | cut -c1-5) s"
  done
done
