#!/usr/bin/env bash
# The game in a real window (under a virtual X server): the bot plays three seconds through
# window-mode input and a screenshot of the window's own framebuffer is written.
set -euo pipefail
exe=$1; dir=$2
if ! command -v xvfb-run > /dev/null; then
  echo "xvfb-run is not installed: skipped"
  exit 77
fi
rm -rf "$dir"; mkdir -p "$dir"
unset SDL_VIDEODRIVER
out=$(SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 720x1280x24" \
      "$exe" --autoplay --seconds 3 --save "$dir/save.db" --screenshot "$dir/window.png" --at 2.5 2>&1)
echo "$out"
grep -q 'scene GamePlay loaded' <<<"$out"
[ -s "$dir/window.png" ]
# A PNG of the portrait window: width 540, height 960 in its header.
[ "$(od -An -tu1 -j16 -N8 "$dir/window.png" | tr -s ' ')" = " 0 0 2 28 0 0 3 192" ]

# A content error found when the gameplay scene opens (after the loading scene, in a live
# window) ends the run with the message and exit 2, not a black window that exits 0.
content=$3
cp -r "$content" "$dir/content"
head -c 200 "$content/Scenes/GamePlay.scene.json" > "$dir/content/Scenes/GamePlay.scene.json"
rc=0
out=$(SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" \
      "$exe" --seconds 20 --save "$dir/bad.db" --content "$dir/content" 2>&1) || rc=$?
echo "$out"
[ $rc -eq 2 ] || { echo "FAIL: exit $rc after a content error in a window"; exit 1; }
grep -q "content error: .*Scenes/GamePlay.scene.json: malformed JSON" <<<"$out"

# The window taken away from outside (destroyed by another client, or the X connection killed)
# ends the run with exit 0 and a closed store: its write-ahead log merged and removed.
if command -v xdotool > /dev/null && command -v xkill > /dev/null; then
  cat > "$dir/outside.sh" <<'INNER'
#!/usr/bin/env bash
exe=$1; save=$2; how=$3
"$exe" --seconds 60 --save "$save" &
pid=$!
id=""
for _ in $(seq 1 100); do
  id=$(xdotool search --name Wildkeeper 2>/dev/null | head -1) && [ -n "$id" ] && break
  sleep 0.1
done
sleep 2
if [ "$how" = destroy ]; then xdotool windowclose "$id"; else xkill -id "$id" > /dev/null; fi
rc=0; wait $pid || rc=$?
exit $rc
INNER
  chmod +x "$dir/outside.sh"
  for how in destroy kill; do
    rc=0
    out=$(SDL_AUDIODRIVER=dummy timeout 120 xvfb-run -a -s "-screen 0 720x1280x24" \
          "$dir/outside.sh" "$exe" "$dir/$how.db" "$how" 2>&1) || rc=$?
    echo "$out"
    [ $rc -eq 0 ] || { echo "FAIL: exit $rc after the window was taken away ($how)"; exit 1; }
    [ -s "$dir/$how.db" ] || { echo "FAIL: no store after $how"; exit 1; }
    [ ! -e "$dir/$how.db-wal" ] || { echo "FAIL: the store was not closed after $how"; exit 1; }
  done
fi
