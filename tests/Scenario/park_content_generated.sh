#!/usr/bin/env bash
# The committed park content and the wild plots are what their generator writes: run the
# generator on a scratch copy of the content and compare. A hand edit of a generated file is lost at the next run of the
# generator, so it belongs in the generator.
set -euo pipefail
dir=$2; content=$3
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$dir"; mkdir -p "$dir/scripts"
cp -r "$content" "$dir/Content"
cp "$here/../../scripts/gen_park_content.py" "$dir/scripts/"
python3 "$dir/scripts/gen_park_content.py"
if ! diff -r -q "$content/Prefabs/Park" "$dir/Content/Prefabs/Park" || ! diff -r -q "$content/Assets/Park" "$dir/Content/Assets/Park" ||
   ! diff -q "$content/Prefabs/Wild/Wild_Plots.prefab.json" "$dir/Content/Prefabs/Wild/Wild_Plots.prefab.json" ||
   ! diff -r -q "$content/Assets/Locked" "$dir/Content/Assets/Locked"; then
  echo "the park content differs from what scripts/gen_park_content.py writes: change the generator and run it"
  diff -r "$content/Prefabs/Park" "$dir/Content/Prefabs/Park" | head -40 || true
  diff "$content/Prefabs/Wild/Wild_Plots.prefab.json" "$dir/Content/Prefabs/Wild/Wild_Plots.prefab.json" | head -40 || true
  exit 1
fi
echo "park content matches its generator"
