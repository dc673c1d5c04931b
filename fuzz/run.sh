#!/usr/bin/env bash
# Runs one fuzz target over its seed corpus, then mutates from it.
#   run.sh FUZZER NAME WORKDIR SOURCE_DIR [libFuzzer flags...]
# CI passes a fixed seed and a run count (-runs=N), so a short run is the same every time;
# a long run passes -max_total_time=S instead. New inputs collect in WORKDIR/corpus, crashes
# in WORKDIR/crashes.
set -euo pipefail
fuzzer=$1; name=$2; work=$3; src=$4; shift 4
seeds="$work/seeds"
rm -rf "$seeds"; mkdir -p "$seeds" "$work/corpus" "$work/crashes"
case "$name" in
  fuzz_content)
    # Every authored file, as "<path>\n<text>".
    (cd "$src/Content" && find . -type f -name '*.json' | sed 's|^\./||' | sort) | while read -r f; do
      { printf '%s\n' "$f"; cat "$src/Content/$f"; } > "$seeds/$(tr '/' '_' <<<"$f")"
    done ;;
  *)
    cp "$src/fuzz/seeds/${name#fuzz_}/"* "$seeds/" ;;
esac
if [[ " $* " == *" -runs="* ]]; then rm -rf "$work/corpus"; mkdir -p "$work/corpus"; fi
dict=()
[ -f "$src/fuzz/${name#fuzz_}.dict" ] && dict=(-dict="$src/fuzz/${name#fuzz_}.dict")
exec "$fuzzer" -seed=1 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 "${dict[@]}" \
     -artifact_prefix="$work/crashes/" "$@" "$work/corpus" "$seeds"
