#!/usr/bin/env bash
# Builds the Debian packages from a built tree, checks them with lintian, unpacks them into a
# temporary root with dpkg-deb -x and runs what a player and a host would run from there: the
# game headless (a play of song 1 with the bot, its report), and the score server (an upload
# and the board over loopback). HOME is a temporary folder, so nothing of the build tree or of
# the user's data is used.
# Usage: scripts/test-packages.sh <build dir>
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "packages: $*" >&2; exit 1; }

echo "== packages"
cpack -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
game_deb=$(ls "$work"/out/slashbeat_*.deb)
server_deb=$(ls "$work"/out/slashbeat-server_*.deb)
for deb in "$game_deb" "$server_deb"; do
  echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
done

echo "== lintian"
if command -v lintian >/dev/null; then
  # Errors fail the test; warnings are shown.
  lintian --allow-root --tag-display-limit 0 "$game_deb" "$server_deb" >"$work/lintian.txt" 2>&1 || true
  cat "$work/lintian.txt"
  if grep -q '^E: ' "$work/lintian.txt"; then fail "lintian found errors"; fi
else
  echo "lintian is not installed; skipped"
fi

echo "== the unpacked game"
root="$work/root"
dpkg-deb -x "$game_deb" "$root"
dpkg-deb -x "$server_deb" "$root"
mkdir -p "$work/home"
game="$root/usr/games/slashbeat"
[ -x "$game" ] || fail "no game binary at usr/games/slashbeat"
[ -f "$root/usr/share/applications/slashbeat.desktop" ] || fail "no desktop entry"
[ -f "$root/usr/share/icons/hicolor/256x256/apps/slashbeat.png" ] || fail "no icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/slashbeat.desktop" || fail "the desktop entry is not valid"
fi
(
  cd "$work"
  env -i PATH=/usr/bin:/bin HOME="$work/home" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen \
    "$game" --headless --song 1 --autoplay --report "$work/report.json" >"$work/game.log" 2>&1
) || { cat "$work/game.log" >&2; fail "the unpacked game failed"; }
grep -q '"isPass": *true' "$work/report.json" || { cat "$work/report.json" >&2; fail "the play did not pass"; }
[ -f "$work/home/.local/share/slashbeat/settings.json" ] || fail "the game kept no data under HOME"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/org.slashbeat.Slashbeat.metainfo.xml" ||
    fail "the AppStream metadata is not valid"
fi
echo "song 1 played from the unpacked package: passed"

echo "== the unpacked server"
"$root/usr/sbin/slashbeat-server" --db "sqlite:$work/scores.sqlite" --listen 127.0.0.1:0 >"$work/server.log" 2>&1 &
server_pid=$!
url=
for _ in $(seq 600); do
  url=$(sed -n 's/^listening on //p' "$work/server.log")
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { cat "$work/server.log" >&2; fail "the unpacked server did not start"; }
post() { curl -s --max-time 60 -H 'Content-Type: application/json' -d "$2" "$url$1"; }
post /uploadscore '{"uid":"pkg-test","level":"level1","name":"PACKAGE","score":1234,"head":3}' >/dev/null
board=$(post /getTop '{"level":"level1","count":10}')
echo "board: $board"
case "$board" in
  *PACKAGE*1234*) echo "upload and board through the unpacked server: ok" ;;
  *) fail "the board does not show the upload" ;;
esac
