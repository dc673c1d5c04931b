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
head -n 1 "$dir/fresh.wkreplay" | grep -qx "wildkeeper-replay 2"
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
# A changed detail line (an object's coordinate, a saved value) is refused, not replayed as if
# the recording had said so.
sed -E '0,/^co [0-9]+ [^ ]+ /s/^(co [0-9]+ [^ ]+ )[-0-9.e]+/\1123.5/' "$f" > "$dir/moved.wkreplay"
! cmp -s "$f" "$dir/moved.wkreplay" || { echo "FAIL: no object line to damage"; exit 1; }
expect 2 "does not match its detail lines (animals and walkers): the replay is damaged" --replay "$dir/moved.wkreplay"
sed -E '0,/^cs Locked_Status/s/(^cs Locked_Status[0-9]+ .*_RemainingPrice":)[0-9]+/\17/' "$f" > "$dir/lock.wkreplay"
! cmp -s "$f" "$dir/lock.wkreplay" || { echo "FAIL: no lock record to damage"; exit 1; }
expect 2 "does not match its detail lines (saved data): the replay is damaged" --replay "$dir/lock.wkreplay"
# Endless or blocking inputs are refused at once.
mkfifo "$dir/pipe.wkreplay"
start=$SECONDS
expect 2 "/dev/zero is not a regular file" --replay /dev/zero
expect 2 "$dir/pipe.wkreplay is not a regular file" --replay "$dir/pipe.wkreplay"
[ $((SECONDS - start)) -le 10 ] || { echo "FAIL: refusing took $((SECONDS - start)) s"; exit 1; }

# No output may land on the store, its write-ahead log, the replay played or another output.
cp "$dir/played.db" "$dir/keep.db"
kept=$(md5sum < "$dir/keep.db")
expect 2 "--record: $dir/keep.db is the settings store (--save); writing it would destroy the saved game" \
  --headless --seconds 1 --save "$dir/keep.db" --record "$dir/keep.db"
expect 2 "--log: $dir/keep.db-wal is the settings store's write-ahead log" \
  --headless --seconds 1 --save "$dir/keep.db" --log "$dir/keep.db-wal"
ln -sf keep.db "$dir/alias.db"
expect 2 "--log: $dir/alias.db is the settings store" --headless --seconds 1 --save "$dir/keep.db" --log "$dir/alias.db"
expect 2 "--log: $dir/out.txt is also the --record file" \
  --headless --seconds 1 --save "$dir/keep.db" --record "$dir/out.txt" --log "$dir/out.txt"
expect 2 "--log: $dir/analytics.jsonl is also the analytics file" \
  --headless --seconds 1 --save "$dir/keep.db" --log "$dir/analytics.jsonl"
expect 2 "--screenshot: $f is the replay played (--replay)" --replay "$f" --screenshot "$f"
[ "$(md5sum < "$dir/keep.db")" = "$kept" ] || { echo "FAIL: the store changed"; exit 1; }
[ ! -e "$dir/out.txt" ] && [ ! -e "$dir/keep.db-wal" ] || { echo "FAIL: an output was written"; exit 1; }
head -n 1 "$f" | grep -qx "wildkeeper-replay 2"

# Pipes and devices are written through and a failed write is said, with a failing exit.
expect 1 "--log: cannot write /dev/full (No space left on device)" \
  --headless --seconds 2 --save "$dir/dev.db" --analytics off --log /dev/full
expect 0 "recorded 60 frames" --headless --seconds 1 --save "$dir/dev.db" --analytics off --record /dev/null --log /dev/null
[ -c /dev/null ] || { echo "FAIL: /dev/null is no longer a device"; exit 1; }
# A summary that cannot reach the standard output is a failed output too.
rc=0; err=$("$exe" --headless --seconds 1 --save "$dir/dev.db" --analytics off 2>&1 > /dev/full) || rc=$?
[ $rc -eq 1 ] && grep -qF "the summary could not be written to the standard output (No space left on device)" <<<"$err" \
  || { echo "FAIL: a lost summary gave exit $rc: $err"; exit 1; }
mkfifo "$dir/log.pipe"
expect 2 "--log: cannot write $dir/log.pipe (no process reads the pipe)" \
  --headless --seconds 1 --save "$dir/dev.db" --analytics off --log "$dir/log.pipe"
cat "$dir/log.pipe" > "$dir/log.lines" &
reader=$!
for _ in $(seq 100); do  # until the reader has the pipe open
  [ -n "$(find /proc/$reader/fd -lname "*log.pipe" 2>/dev/null)" ] && break; sleep 0.05
done
expect 0 "" --headless --seconds 3 --save "$dir/dev.db" --analytics off --log "$dir/log.pipe"
wait $reader
[ "$(wc -l < "$dir/log.lines")" -eq 3 ] && [ -p "$dir/log.pipe" ] || { echo "FAIL: the log did not come through the pipe"; exit 1; }
echo ok

