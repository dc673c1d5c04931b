#!/usr/bin/env bash
# A golden replay plays back to its end with every state check matching, from a store of its
# own: the player's save (the data directory) is never opened (the navigation cache may be).
# Only a state that differs fails it (exit 4).
set -euo pipefail
exe=$1; dir=$2; replay=$4
rm -rf "$dir"; mkdir -p "$dir/data" "$dir/home"
rc=0
out=$(XDG_DATA_HOME="$dir/data" HOME="$dir/home" XDG_CACHE_HOME="$dir/cache" "$exe" --replay "$replay" 2>&1) || rc=$?
grep -v '^{' <<<"$out" | tail -n 5
if [ $rc -ne 0 ]; then
  echo "FAIL: $replay exits $rc"
  echo "If the change to the game or its content is meant, re-record the goldens: scripts/record-replays"
  exit 1
fi
grep -q "matched its recording" <<<"$out"
# Content that changed without changing how this replay plays (a colour, a comment) passes.
if grep -q "the content differs from the recording's" <<<"$out"; then
  echo "note: the content changed since $replay was recorded, and it still plays the same"
fi
[ -z "$(find "$dir/data" "$dir/home" -mindepth 1 | head -n 1)" ] || { echo "FAIL: the replay wrote into the data directory"; ls -aR "$dir"; exit 1; }
