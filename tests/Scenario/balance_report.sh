#!/usr/bin/env bash
# The balance report on a tiny run (2 games of 1 game minute) writes its picture, its
# milestone table with a row for every milestone and measure, and its goals table.
set -euo pipefail
exe=$1; dir=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$dir"; mkdir -p "$dir"
"$here/../../scripts/balance-report" --games 2 --minutes 1 --jobs 2 --exe "$exe" --out "$dir" > "$dir/report.txt"
[ -s "$dir/report.png" ] || { echo "no report.png"; exit 1; }
head -c 8 "$dir/report.png" | od -An -c | grep -q "P   N   G" || { echo "report.png is not a PNG"; exit 1; }
md="$dir/milestones.md"
for row in "First lock" "First animal" "First cage filled" "First customer served" "Level 2" "Support staff" \
           "Every area open" "Everything bought" "Longest stretch without a purchase after the tutorial" \
           "Longest stretch without a purchase, tutorial to everything bought" \
           "Longest level plateau, to the top level" "Top level reached" "Longest unspent, to everything bought: wood" \
           "Share of time with a pet, least of the open cages"; do
  grep -q "^| $row" "$md" || { echo "milestones.md has no row '$row'"; cat "$md"; exit 1; }
done
# The goals table judges the run: the first lock within 60 s holds in a minute's game.
grep -q "^| First lock within 60 s | 0:[0-9][0-9] / 0:[0-9][0-9] | met |" "$md" || { echo "no goals table"; cat "$md"; exit 1; }
# Within a minute the bot opens the tutorial's wood lock in both games.
grep -q "^| First lock | [0-9]*:[0-9][0-9] | .* | 2/2 |" "$md" || { echo "first lock not reached in both games"; cat "$md"; exit 1; }
[ "$(wc -l < "$dir/games/game-1.jsonl")" -eq 60 ] || { echo "game 1 did not log 60 seconds"; exit 1; }
cat "$md"
# Games that still have something to buy when a 120-minute run ends bought everything after
# 90 minutes: the goal holds, and the table says they went past the run, not "never".
late="$dir/late"; mkdir -p "$late/games"
for seed in 1 2; do
  for t in 1 3600 7200; do
    echo '{"t":'$t',"cash":0,"wood":0,"stone":0,"fibre":0,"level":1,"xp":0,"tutorial":9,"tutorial_done":true,"carried":{"Rabbit":0},"cages":{"Rabbit":{"pets":1,"places":1,"open":true}},"locks_open":1,"locks":2,"areas_open":1,"areas":2,"upgrades_left":3,"served":0,"bought":[]}'
  done > "$late/games/game-$seed.jsonl"
done
"$here/../../scripts/balance-report" --tables-only --games 2 --minutes 120 --out "$late" > /dev/null
grep -q "^| Everything bought at 90 min or later (median) | > 120:00 / > 120:00 | met |" "$late/milestones.md" ||
  { echo "unfinished games judged as not reaching 90 minutes"; cat "$late/milestones.md"; exit 1; }
