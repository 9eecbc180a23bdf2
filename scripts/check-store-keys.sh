#!/usr/bin/env bash
# Fails when game or engine code names a preference-store key with a text literal outside
# data/. Every stored key is declared once in data/PrefKeys.h (type, default, owning cache);
# code elsewhere reaches the store through those declarations, so that a key cannot be
# misspelt, read with two defaults or written past the cache that owns it.
#
# Flagged, outside data/: a store, prefs or cache call (PlayerPrefs::, a `store`, `prefs` or
# `cache` object) of Get*/Set*/HasKey/DeleteKey whose key argument starts with a literal,
# a Pref/SongPref/NumberedPref/StoredKey made from a literal (a key declared elsewhere), and a
# declared key handed to PlayerPrefs directly (past the cache that may own it).
# tests/ and bench/ are not checked: a test asserts on the stored name itself, which is the
# save format. Usage: scripts/check-store-keys.sh [repository root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

files=$(find . \( -path ./data -o -path ./tests -o -path ./bench -o -path './build*' -o -path ./.git \) -prune \
  -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print | sort)

# One file at a time, read whole, so that a call broken over lines is seen too.
found=$(printf '%s\n' $files | xargs -r perl -0777 -ne '
  my $ops = qr/(?:GetInt|SetInt|GetFloat|SetFloat|GetString|SetString|HasKey|DeleteKey)/;
  my $lit = qr/\(\s*(?:std::string\s*[({]\s*)?(?:u8)?"[^"\n]*"/;
  my $recv = qr/(?:PlayerPrefs::|\b\w*(?:[Ss]tore|[Pp]refs|[Cc]ache)\w*(?:\(\))?\s*(?:\.|->)\s*)/;
  my $decl = qr/\b(?:Pref|SongPref|NumberedPref|StoredKey)\s*<[^<>;]*>\s*\w*\s*[({]\s*"[^"\n]*"/;
  my $bypass = qr/PlayerPrefs::$ops\s*\(\s*PrefKeys::\w+/;
  while (/($recv$ops\s*$lit|$decl|$bypass)/g) {
    my $line = 1 + (substr($_, 0, $-[0]) =~ tr/\n//);
    my $text = $1; $text =~ s/\s+/ /g;
    print "$ARGV:$line: $text\n";
  }')

if [ -n "$found" ]; then
  echo "$found"
  echo "check-store-keys: store keys written as text outside data/; declare them in data/PrefKeys.h and use the declaration" >&2
  exit 1
fi
echo "check-store-keys: no literal store keys outside data/"
