#!/usr/bin/env bash
# Damaged copies of the real content: each stops the run with exit 2 and a message naming the
# file, the object and the field (never a crash, a hang or a silent last-value-wins).
set -uo pipefail
exe=$1; dir=$2; content=$3
rm -rf "$dir"; mkdir -p "$dir"
fail() { echo "FAIL: $*"; exit 1; }

# expect NAME MESSAGE: runs on $dir/content (reset afterwards) and checks exit 2 and the message.
expect() {
  local name=$1 want=$2 err rc
  err=$(timeout 60 "$exe" --headless --seconds 3 --save "$dir/$name.db" --content "$dir/content" 2>&1); rc=$?
  echo "$name: rc=$rc: $(grep 'content error' <<<"$err" | head -c 400)"
  [ $rc -eq 2 ] || fail "$name: exit $rc, wanted 2"
  grep -qF "$want" <<<"$err" || fail "$name: message, wanted: $want"
  rm -rf "$dir/content"; cp -r "$content" "$dir/content"
}
cp -r "$content" "$dir/content"

sed -i 's/"_Speed": 1.0/"_Speed": 1.0, "_Speed": 0.1/' "$dir/content/Scenes/Loading.scene.json"
expect duplicate_key "Scenes/Loading.scene.json: object 'loader': field 'Loading_Scene._Speed': duplicate key \"_Speed\""

sed -i 's/"Regrow_Time": 25/"Regrow_Time": 0/' "$dir/content/Assets/Props/Tree.asset.json"
expect regrow_zero "Assets/Props/Tree.asset.json: field 'Regrow_Time': must be greater than 0 (is 0)"

sed -i 's#"prefab": "Prefabs/UI/FlyIcon.prefab.json"#"prefab": "Prefabs/UI/CashCounterPanel.prefab.json"#' \
  "$dir/content/Prefabs/UI/CashCounterPanel.prefab.json"
expect prefab_cycle "prefab reference cycle: Prefabs/UI/CashCounterPanel.prefab.json -> Prefabs/UI/CashCounterPanel.prefab.json"

rm "$dir/content/Layers.json"
expect no_layer_table "the layer table $dir/content/Layers.json is missing"

python3 - "$dir/content/Scenes/GamePlay.scene.json" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
deep = '{"id": "deep0"' + ''.join(', "children": [{"id": "deep%d"' % i for i in range(1, 5000)) + '}]' * 4999 + '}'
open(path, 'w').write(text.replace('"objects": [', '"objects": [' + deep + ',', 1))
PY
expect deep_children "Scenes/GamePlay.scene.json: object 'deep62': field 'children[0]': nested deeper than 128 levels"
echo ok
