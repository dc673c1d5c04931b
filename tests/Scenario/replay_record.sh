#!/usr/bin/env bash
# --record and --replay on the command line: a recorded bot run (from a fresh store and from a
# played one) replays to the same end state; a replay never writes into a store that holds data;
# a damaged replay file is refused with the reason and exit 2, never a crash.
set -euo pipefail
exe=$1; dir=$2
rm -rf "$dir"; mkdir -p "$dir"
summary() { grep '^{' | tail -n 1 | python3 -c 'import json,sys; j=json.load(sys.stdin); print(json.dumps(j["saved"], sort_keys=True))'; }
expect() {  # expect CODE TEXT args...: the run exits CODE and says TEXT
  local code=$1 text=$2; shift 2
  local rc=0 out
  out=$("$exe" "$@" 2>&1) || rc=$?
  if [ $rc -ne "$code" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: $* exits $rc (wanted $code) saying:"; echo "$out" | tail -n 5; echo "(wanted: $text)"; exit 1
  fi
  echo "ok: exit $rc: $(grep -F -- "$text" <<<"$out" | head -n 1)"
}

# From a fresh store: the replay ends in the state the recorded run ended in.
rec=$("$exe" --headless --autoplay --seconds 12 --seed 5 --save "$dir/fresh.db" --analytics off \
      --record "$dir/fresh.wkreplay" 2>&1)
grep -q "recorded 720 frames and 12 checks to $dir/fresh.wkreplay" <<<"$rec"
head -n 1 "$dir/fresh.wkreplay" | grep -qx "wildkeeper-replay 1"
out=$("$exe" --replay "$dir/fresh.wkreplay" --save "$dir/replayed.db" 2>&1)
[ "$(summary <<<"$rec")" = "$(summary <<<"$out")" ] || { echo "FAIL: replayed end state differs"; exit 1; }
# The store named by --save keeps the replay's end state.
[ -s "$dir/replayed.db" ]
expect 2 "already holds saved data" --replay "$dir/fresh.wkreplay" --save "$dir/replayed.db"

# From a played store: the start state travels in the file; the recorded store is not touched.
"$exe" --headless --autoplay --seconds 30 --seed 6 --save "$dir/played.db" --analytics off > /dev/null 2>&1
rec=$("$exe" --headless --autoplay --seconds 8 --seed 6 --save "$dir/played.db" --analytics off \
      --record "$dir/played.wkreplay" 2>&1)
grep -q "^start [1-9]" "$dir/played.wkreplay"
before=$(md5sum < "$dir/played.db")
out=$("$exe" --replay "$dir/played.wkreplay" 2>&1)
grep -q "matched its recording: 480 frames" <<<"$out"
[ "$(summary <<<"$rec")" = "$(summary <<<"$out")" ] || { echo "FAIL: replayed end state differs"; exit 1; }
[ "$(md5sum < "$dir/played.db")" = "$before" ] || { echo "FAIL: the replay wrote to the recorded store"; exit 1; }

# Damaged files.
f="$dir/fresh.wkreplay"
head -c $(( $(stat -c %s "$f") / 2 )) "$f" > "$dir/half.wkreplay"
expect 2 "truncated or partly written replay" --replay "$dir/half.wkreplay"
head -n -1 "$f" > "$dir/noend.wkreplay"
expect 2 "the file ends before its end line" --replay "$dir/noend.wkreplay"
head -c 3000 /dev/urandom > "$dir/noise.wkreplay"
expect 2 "not a wildkeeper replay" --replay "$dir/noise.wkreplay"
sed 's/^f b t7,1,/f b t7,9,/' "$f" > "$dir/phase.wkreplay"
if ! cmp -s "$f" "$dir/phase.wkreplay"; then expect 2 "bad finger or phase" --replay "$dir/phase.wkreplay"; fi
: > "$dir/empty.wkreplay"
expect 2 "the file is empty" --replay "$dir/empty.wkreplay"
expect 2 "cannot open $dir/missing.wkreplay" --replay "$dir/missing.wkreplay"
expect 2 "is a directory" --replay "$dir"
expect 2 "--record: $dir is a directory" --headless --seconds 1 --record "$dir"
expect 2 "--at: 99 is past the end of the replay" --replay "$f" --screenshot "$dir/x.png" --at 99
