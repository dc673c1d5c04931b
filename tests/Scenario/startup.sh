#!/usr/bin/env bash
# The loading scene opens "GamePlay" after its bar's second, with progress lines and a summary.
set -euo pipefail
exe=$1; dir=$2
rm -rf "$dir"; mkdir -p "$dir"
out=$("$exe" --headless --seconds 12 --seed 3 --save "$dir/save.db")
echo "$out"
grep -q '^\[t=0.0s\] scene Loading loaded' <<<"$out"
grep -q '^\[t=1.0s\] scene GamePlay loaded' <<<"$out"
grep -q '^\[t=10.0s\] frame 600, scene GamePlay' <<<"$out"
tail -n 1 <<<"$out" | grep -q '"scene":"GamePlay"'
tail -n 1 <<<"$out" | grep -q '"scenes_loaded":"Loading,GamePlay"'

# Without a display (SDL_VIDEODRIVER=offscreen): a run that asks for a screenshot ends with it,
# the bot is not said to play in a scene that has no game, and runs that ask for none each
# leave a picture of their own.
exe=$(realpath "$exe")
cd "$dir"
# These runs draw through the GL driver, which keeps allocations past exit (see the window test).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
shot=$(env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$exe" --scene Showcase \
       --screenshot "$dir/showcase.png" --at 0.5 --save "$dir/showcase.db")
echo "$shot"
grep -q 'running the scene Showcase headless for 0.5 s' <<<"$shot"
! grep -q 'autoplay bot' <<<"$shot"
grep '^{' <<<"$shot" | grep -q '"seconds":0.5,'
[ -s "$dir/showcase.png" ]
for run in 1 2; do
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$exe" --seconds 1 --navdebug \
    --save "$dir/nav.db" > "$dir/nav$run.out"
  grep -q 'playing 1 s headless with the autoplay bot' "$dir/nav$run.out"
done
shots=$(ls out/wildkeeper-*-navdebug*.png | wc -l)
[ "$shots" -eq 2 ] || { echo "FAIL: $shots screenshots for two runs"; exit 1; }
