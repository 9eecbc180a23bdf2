#!/usr/bin/env bash
# Contact sheets of the play during a busy passage, one per scenery and window shape: twelve
# frames a tenth of a second apart (the bend, the camera kick, the swords' swings, the hit
# effects, the background flash and the cube ring), bot-played, headless and offscreen.
#   docs/screenshots/feel/make-sheets.sh [build dir, default build/test]
# Needs imagemagick's montage. Writes docs/screenshots/feel/<scenery>-<size>.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/test}
out="$root/docs/screenshots/feel"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
# song:scenery:seconds into the play of the first frame
for entry in 1:city:31 2:arches:31 3:starfield:31; do
  IFS=: read -r song scenery at <<<"$entry"
  for size in 1280x720 540x960; do
    script="$work/$scenery-$size.txt"
    echo "wait $at" >"$script"
    for i in $(seq -w 0 11); do
      echo "shot $work/$scenery-$size-$i.png" >>"$script"
      echo "wait 0.1" >>"$script"
    done
    echo quit >>"$script"
    "$build/app/slashbeat" --headless --autoplay --song "$song" --diff d2 --size "$size" \
      --data-dir "$work/data-$scenery-$size" --ui-script "$script" >/dev/null
    if [ "$size" = 1280x720 ]; then tile=3x4 geo=426x240+2+2; else tile=6x2 geo=270x480+2+2; fi
    montage "$work/$scenery-$size"-*.png -tile "$tile" -geometry "$geo" -background '#111' \
      "$out/$scenery-$size.png"
    echo "$out/$scenery-$size.png"
  done
done
