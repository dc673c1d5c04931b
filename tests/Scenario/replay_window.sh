#!/usr/bin/env bash
# A run recorded in a real window (under a virtual X server), steered by mouse drags with the
# frame times the window really had, replays headless to the same state.
set -euo pipefail
exe=$1; dir=$2
if ! command -v xvfb-run > /dev/null || ! command -v xdotool > /dev/null; then
  echo "xvfb-run or xdotool is not installed: skipped"
  exit 77
fi
rm -rf "$dir"; mkdir -p "$dir"
cat > "$dir/play.sh" <<'PLAY'
#!/usr/bin/env bash
set -u
exe=$1; dir=$2
"$exe" --seconds 8 --save "$dir/window.db" --analytics off --record "$dir/window.wkreplay" > "$dir/window.log" 2>&1 &
game=$!
for _ in $(seq 50); do
  w=$(xdotool search --name Wildkeeper 2>/dev/null | head -n 1) && [ -n "$w" ] && break
  sleep 0.1
done
sleep 1.5
# Two drags on the joystick area, each held a moment, and a key press.
for to in "270 500" "120 620"; do
  set -- $to
  xdotool mousemove --window "$w" 270 700 mousedown 1
  for i in 1 2 3 4 5 6; do
    xdotool mousemove --window "$w" $(( 270 + ($1 - 270) * i / 6 )) $(( 700 + ($2 - 700) * i / 6 )); sleep 0.04
  done
  sleep 1.2
  xdotool mouseup 1
  sleep 0.2
done
xdotool key --window "$w" d
wait $game
echo "exit $?" >> "$dir/window.log"
PLAY
unset SDL_VIDEODRIVER
SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" bash "$dir/play.sh" "$exe" "$dir"
cat "$dir/window.log"
grep -q "^exit 0" "$dir/window.log"
grep -qx "window 1" "$dir/window.wkreplay"
# Window frame times vary: more than one frame time is recorded.
[ "$(grep -c '^d ' "$dir/window.wkreplay")" -gt 1 ] || { echo "FAIL: one frame time only"; exit 1; }
grep -q " m1," "$dir/window.wkreplay" || { echo "FAIL: no mouse press recorded"; exit 1; }
# The keeper walked: its recorded position changes between checks.
[ "$(grep '^ck' "$dir/window.wkreplay" | sort -u | wc -l)" -gt 2 ] || { echo "FAIL: the keeper did not move"; exit 1; }
out=$(SDL_VIDEODRIVER=offscreen "$exe" --replay "$dir/window.wkreplay" 2>&1)
grep -v '^{' <<<"$out" | tail -n 2
grep -q "matched its recording" <<<"$out"
