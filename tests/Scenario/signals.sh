#!/usr/bin/env bash
# SIGTERM and SIGINT end a run cleanly whenever they come: during start-up, in play, while
# saves are failing, in a replay; a second one ends even a run that hangs. The summary is printed, the store is closed (its write-ahead
# log merged and gone) and the exit status is 128 + the signal, or 3 when progress was lost.
set -uo pipefail
exe=$1; dir=$2
rm -rf "$dir"; mkdir -p "$dir"
fail() { echo "FAIL: $*"; exit 1; }

# run_signalled NAME SIGNAL DELAY WANT args...: the run gets SIGNAL after DELAY seconds.
run_signalled() {
  local name=$1 sig=$2 delay=$3 want=$4; shift 4
  "$exe" "$@" > "$dir/$name.out" 2> "$dir/$name.err" &
  local pid=$!
  sleep "$delay"
  kill -s "$sig" "$pid"
  local rc=0
  wait "$pid" || rc=$?
  echo "$name: $sig after $delay s -> exit $rc; $(grep -ho 'stopped by .*' "$dir/$name".{out,err} | head -n 1)"
  [ "$rc" -eq "$want" ] || { tail -n 5 "$dir/$name.err"; fail "$name: exit $rc, not $want"; }
  grep -q '^{"seconds"' "$dir/$name.out" || fail "$name: no summary"
  cat "$dir/$name".{out,err} | grep -q "stopped by SIG$sig" || fail "$name: the stop is not said"
}

store_closed() {  # the store reopens and its log was merged on close
  [ ! -e "$1-wal" ] || fail "$1-wal left behind: the store was not closed"
  "$exe" --headless --seconds 0.1 --save "$1" --analytics off > /dev/null 2>&1 || fail "$1 does not reopen"
}

# In play, at several moments from the first scene's load to the middle of the game.
for delay in 0.1 0.3 0.6 1.5; do
  run_signalled "term_$delay" TERM "$delay" 143 --headless --autoplay --seconds 100000 \
    --save "$dir/term_$delay.db" --analytics off
  store_closed "$dir/term_$delay.db"
done
run_signalled int INT 1 130 --headless --autoplay --seconds 100000 --save "$dir/int.db" --analytics off
store_closed "$dir/int.db"
# What was saved before the signal is kept: the summary's saved data is the file's.
grep -q "\"Locked_Status1\"" "$dir/int.out" || fail "the saved game is not in the summary"

# Saves failing (a full disk): still a clean end with the summary, and the lost progress is
# what the exit status says.
WK_REFUSE_SAVES_AFTER_COMMITS=20 run_signalled failing TERM 1 3 --headless --autoplay --seconds 100000 \
  --save "$dir/failing.db" --analytics off
grep -q '"save_failed"' "$dir/failing.out" || fail "the summary does not say saves failed"

# A recorded run stopped by a signal still writes its recording, and it replays.
run_signalled record TERM 1 143 --headless --autoplay --seconds 100000 --save "$dir/record.db" \
  --analytics off --record "$dir/stopped.wkreplay"
"$exe" --replay "$dir/stopped.wkreplay" > /dev/null 2>&1 || fail "the stopped recording does not replay"
run_signalled replay TERM 0.3 143 --replay "$dir/stopped.wkreplay"

# A run that cannot finish its frame (its --log pipe is full and nobody reads it) still ends
# at the second signal.
mkfifo "$dir/stalled.pipe"
sleep 60 < "$dir/stalled.pipe" &
sleeper=$!
"$exe" --headless --autoplay --seconds 100000 --save "$dir/stalled.db" --analytics off \
  --log "$dir/stalled.pipe" > /dev/null 2>&1 &
pid=$!
sleep 3
kill -TERM "$pid"; sleep 0.5; kill -TERM "$pid"
for _ in $(seq 40); do kill -0 "$pid" 2> /dev/null || break; sleep 0.05; done
kill -0 "$pid" 2> /dev/null && { kill -KILL "$pid"; kill "$sleeper"; fail "two SIGTERMs did not end a stalled run"; }
kill "$sleeper" 2> /dev/null
wait "$sleeper" 2> /dev/null

# An analytics pipe that nobody reads is said and skipped, not waited for at the end.
mkfifo "$dir/analytics.pipe"
err=$(timeout -s KILL 30 "$exe" --headless --seconds 2 --save "$dir/pipe.db" --analytics "$dir/analytics.pipe" 2>&1 >/dev/null) \
  || fail "an analytics pipe without a reader: exit $?"
grep -q "analytics: cannot open $dir/analytics.pipe" <<<"$err" || fail "the unread analytics pipe is not said: $err"
echo ok
