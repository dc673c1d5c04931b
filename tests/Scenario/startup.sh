#!/usr/bin/env bash
# The loading scene opens "GamePlay" after its bar's second, with progress lines and a summary.
set -euo pipefail
exe=$1; dir=$2
rm -rf "$dir"; mkdir -p "$dir"
out=$("$exe" --headless --seconds 12 --seed 3 --save "$dir/save.db")
echo "$out"
grep -q '^\[t=0.0s\] scene Loading loaded' <<<"$out"
grep -q '^\[t=1.0s\] scene GamePlay loaded' <<<"$out"
grep -q '^\[t=10.0s\] frame 600, scene GamePlay' <<<"$out"
tail -n 1 <<<"$out" | grep -q '"scene":"GamePlay"'
tail -n 1 <<<"$out" | grep -q '"scenes_loaded":"Loading,GamePlay"'
