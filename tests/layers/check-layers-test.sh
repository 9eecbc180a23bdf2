#!/usr/bin/env bash
# The layer check on small trees of its own: what it lets through and what it stops.
# Usage: tests/layers/check-layers-test.sh <path of check-layers.sh>
set -uo pipefail
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# tree <case>: a fresh tree with engine/core, data and play, play above data.
tree() {
  rm -rf "${tmp:?}/$1"
  mkdir -p "$tmp/$1/engine/core" "$tmp/$1/data" "$tmp/$1/play" "$tmp/$1/tests"
  printf 'engine/core:\ndata: engine\nplay: data engine\n' >"$tmp/$1/layers.txt"
  echo '#include "engine/core/A.h"' >"$tmp/$1/data/Saved.h"
  echo '#include "data/Saved.h"' >"$tmp/$1/play/Lane.cpp"
  echo '#include "play/Lane.h"' >"$tmp/$1/tests/LaneTest.cpp"  # tests are no layer
  echo '#include <glm/glm.hpp>' >"$tmp/$1/engine/core/A.h"      # a library, not a folder of ours
  echo "$tmp/$1"
}

# expect <case> <status> <text the output must hold>
expect() {
  local out status
  out=$("$check" "$tmp/$1" 2>&1)
  status=$?
  if [ "$status" -ne "$2" ] || ! grep -qF -- "$3" <<<"$out"; then
    echo "FAIL $1: status $status, wanted $2 and '$3' in:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

tree ok >/dev/null
expect ok 0 "layers: ok"

t=$(tree upward)
echo '#include "play/Lane.h"' >>"$t/data/Saved.h"  # a header reaching up
expect upward 1 "layer rule: data/Saved.h:2 includes play/Lane.h (data may not include play)"

t=$(tree engine)
echo '#  include <data/Saved.h>' >"$t/engine/core/B.cpp"
expect engine 1 "layer rule: engine/core/B.cpp:1 includes data/Saved.h (engine/core may not include data)"

t=$(tree tests)
echo '#include "tests/support/TestWorld.h"' >>"$t/play/Lane.cpp"
expect tests 1 "(play may not include tests)"

t=$(tree noline)
mkdir "$t/puzzle" && echo '#include "play/Lane.h"' >"$t/puzzle/Board.cpp"
expect noline 1 "layers.txt: the folder puzzle has no line"

t=$(tree below)
printf 'engine/core:\ndata: engine play\nplay: data engine\n' >"$t/layers.txt"
expect below 1 "layers.txt: data names play, which is not on a line above it"

exit $((failures > 0))
