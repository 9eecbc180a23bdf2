#!/usr/bin/env bash
# The layer rule, checked on the sources' includes (a header-only type reached upwards would
# still build, so the build alone does not catch it):
#   - engine/ includes no game folder;
#   - data/ (the saved data, the lowest game folder) includes no other game folder above it;
#   - within the engine, physics knows nothing of widgets (engine/ui).
# Usage: scripts/check-layers.sh [root]   Prints every offending line; exits 1 if there is one.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

game='content|data|play|screens|economy|online|bridges|puzzle|hosts|scenes|app|server'
above_data='play|screens|economy|online|bridges|puzzle|hosts|scenes|app|server'
status=0

# check <folder> <include pattern> <reason>
check() {
  local folder=$1 pattern=$2 reason=$3
  [ -d "$folder" ] || return 0
  local hits
  hits=$(grep -rEn --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($pattern)/" "$folder" || true)
  if [ -n "$hits" ]; then
    echo "layer rule: $reason" >&2
    echo "$hits" >&2
    status=1
  fi
}

check engine "$game" "engine/ must not include a game folder"
check data "$above_data" "data/ must not include the folders built on it"
check engine/physics "engine/ui" "engine/physics must not include engine/ui"

[ $status -eq 0 ] && echo "layers: ok"
exit $status
