#!/usr/bin/env bash
# Bad command lines: each stops at once with exit 2 and a message naming the option and the
# reason; nothing runs, no store is opened (the user's real one least of all).
set -uo pipefail
exe=$1; dir=$2
rm -rf "$dir"; mkdir -p "$dir/home"
fail() { echo "FAIL: $*"; exit 1; }
# A stray write to the default store would land here, not in the real home.
export HOME="$dir/home" XDG_DATA_HOME="$dir/home/data"
touch "$dir/plain.txt"

# arguments (| separated)                              message that must appear
cases=(
  "--seconds|-5                                         --seconds: '-5' must be at least 0.001"
  "--seconds|0                                          --seconds: '0' must be at least 0.001"
  "--seconds|1e-320                                     --seconds: '1e-320' must be at least 0.001"
  "--seed|3|--seed|4                                    --seed: given twice"
  "--seconds|inf                                        --seconds: 'inf' is not a finite number"
  "--seconds|ten                                        --seconds: 'ten' is not a number"
  "--speed|1e-30                                        --speed: '1e-30' must be between"
  "--speed|nan                                          --speed: 'nan' is not a finite number"
  "--seed|-1                                            --seed: '-1' is not a whole number"
  "--seed|abc                                           --seed: 'abc' is not a whole number"
  "--seed|7.9                                           --seed: '7.9' is not a whole number"
  "--seed|--autoplay                                    --seed needs a value (found the option --autoplay instead)"
  "--save|                                              --save needs a non-empty value"
  "--size|540x960junk                                   --size: '540x960junk' is not WIDTHxHEIGHT"
  "--seconds|10|--screenshot|$dir/a.png|--at|25         --at: 25 is past the end of the run (--seconds 10 s)"
  "--seconds|600|--screenshot|$dir/plain.txt/a.png      --screenshot: cannot create the directory $dir/plain.txt"
  "--seconds|600|--screenshot|/proc/wk.png              --screenshot: cannot write in the directory /proc"
  "--frobnicate                                         unknown option --frobnicate"
)
for c in "${cases[@]}"; do
  case_args=${c%% *}
  want=$(sed -E 's/^[^ ]+ +//' <<<"$c")
  IFS='|' read -r -a args <<<"$case_args"
  [ "${case_args: -1}" = "|" ] && args+=("")  # a trailing empty value
  start=$SECONDS
  err=$(timeout 60 "$exe" --headless "${args[@]}" --save "$dir/run.db" 2>&1 >/dev/null); rc=$?
  echo "${args[*]} -> $rc: $err"
  [ $rc -eq 2 ] || fail "${args[*]}: exit $rc, not 2"
  grep -qF -- "$want" <<<"$err" || fail "${args[*]}: message does not say: $want"
  [ $((SECONDS - start)) -le 5 ] || fail "${args[*]}: took $((SECONDS - start)) s, the run was started"
  [ ! -e "$dir/run.db" ] || fail "${args[*]}: the store was opened"
done
[ -z "$(ls -A "$dir/home")" ] || fail "something was written under the home directory: $(find "$dir/home")"

# A good command line still runs, and --help is not an error.
"$exe" --help | grep -q -- "--seconds S" || fail "help"
rc=0; "$exe" --help > /dev/full 2> /dev/null || rc=$?
[ $rc -eq 1 ] || fail "help lost on a full device gave exit $rc"
out=$("$exe" --headless --seconds 1 --seed 0 --size 320x480 --save "$dir/ok.db" 2>/dev/null) || fail "good run failed"
grep -q '"seed":0' <<<"$out" || fail "seed 0 not used: $out"
echo ok
