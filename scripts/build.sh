#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh <dir> [cmake options...]
# SB_JOBS sets the number of parallel jobs (all cores by default).
# Configuring again each time is cheap and picks up folders that were added since.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
jobs=${SB_JOBS:-$(nproc 2>/dev/null || echo 2)}
gen=()
[ -f "$dir/CMakeCache.txt" ] || gen=(-G Ninja)
cmake -S "$root" -B "$dir" "${gen[@]}" "$@" >/dev/null
cmake --build "$dir" --parallel "$jobs"
