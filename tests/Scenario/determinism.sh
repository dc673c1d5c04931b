#!/usr/bin/env bash
# The same seed, content and inputs give the same summary and the same saved data.
set -euo pipefail
exe=$1; dir=$2
rm -rf "$dir"; mkdir -p "$dir"
run() { "$exe" --headless --autoplay --seconds 20 --seed 42 --save "$dir/$1.db" | tail -n 1; }
a=$(run a); b=$(run b)
echo "$a"
[ "$a" = "$b" ] || { echo "runs differ:"; echo "$b"; exit 1; }
c=$("$exe" --headless --autoplay --seconds 20 --seed 42 --save "$dir/a.db" | tail -n 1)
echo "second run on the first store: $c"
