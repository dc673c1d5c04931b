#!/usr/bin/env bash
# The short fault campaign: a kill after every commit of a minute of bot play, then kills at
# random moments, each followed by the store checks and a restart (about a minute in all).
set -euo pipefail
exe=$1; dir=$2; content=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$dir"; mkdir -p "$dir"
python3 "$here/../../scripts/fault-campaign" --exe "$exe" --content "$content" --dir "$dir" \
  --seconds 60 --random-kills 30 --max-life 1.5 --budget 75 --jobs 3
