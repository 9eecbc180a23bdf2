#!/usr/bin/env bash
# The layer rule, checked on the sources' includes: every file of a folder listed in layers.txt
# includes only its own folder and the folders its line names (headers too: a header-only type
# reached upwards would still build, so the build alone does not catch it). Also checks the
# list itself: a folder names only folders above it, and every folder with sources has a line.
# Usage: scripts/check-layers.sh [root]   Prints every offending line; exits 1 if there is one.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

# Folders that are not layers: they may include any of them.
not_layers='tests|bench|fuzz|docs|assets|scripts|build.*'

# Every top-level folder and engine/ folder, to tell an include of ours from a library's
# (<glm/...>, <nlohmann/...>); those of them that are layers, each of which needs a line.
ours=$({ find . -mindepth 1 -maxdepth 1 -type d -not -name '.*' | sed 's#^\./##'
  find engine -mindepth 1 -maxdepth 1 -type d 2>/dev/null; } | tr '\n' ' ')
folders=$(echo "$ours" | tr ' ' '\n' | grep -Ev "^($not_layers)$" | tr '\n' ' ')

files=$(for d in $folders; do [ "$d" = engine ] || find "$d" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \); done)

# shellcheck disable=SC2086
{
  echo "@ours $ours"
  echo "@folders $folders"
  grep -v '^[[:space:]]*\(#.*\)\?$' layers.txt | sed 's/^/@layer /'
  [ -z "$files" ] || grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][A-Za-z0-9_]+/' $files || true
} | awk '
  function engineOf(p,   parts) { split(p, parts, "/"); return parts[1] == "engine" ? parts[1] "/" parts[2] : parts[1] }
  /^@ours / { for (i = 2; i <= NF; i++) isOurs[$i] = 1; next }
  /^@folders / { for (i = 2; i <= NF; i++) isFolder[$i] = 1; next }
  /^@layer / {
    name = $2; sub(/:$/, "", name)
    if (name in order) { print "layers.txt: " name " has two lines"; bad = 1 }
    order[name] = ++n; layerName[n] = name
    for (i = 3; i <= NF; i++) {
      if ($i == "engine") {
        for (j = 1; j < n; j++) if (layerName[j] ~ /^engine\//) allowed[name, layerName[j]] = 1
        continue
      }
      if (!($i in order)) { print "layers.txt: " name " names " $i ", which is not on a line above it"; bad = 1 }
      allowed[name, $i] = 1
    }
    next
  }
  {
    # file:line:#include "folder/..."
    file = $0; sub(/:.*/, "", file)
    rest = $0; sub(/^[^:]*:/, "", rest); line = rest; sub(/:.*/, "", line); sub(/^[^:]*:/, "", rest)
    inc = rest; sub(/^[^"<]*["<]/, "", inc); sub(/[">].*$/, "", inc)
    from = engineOf(file); to = engineOf(inc)
    if (!(to in isOurs) && !(to in order)) next            # a library of the system
    if (!(from in order)) next                             # reported below
    if (from == to || (from, to) in allowed) next
    print "layer rule: " file ":" line " includes " inc " (" from " may not include " to ")"
    bad = 1
  }
  END {
    for (f in isFolder) if (f != "engine" && !(f in order)) { print "layers.txt: the folder " f " has no line"; bad = 1 }
    exit bad
  }
' >&2 && echo "layers: ok"
