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
# Saved-data numbers the content must not make unsafe: prices the wallet and the board can use,
# one save key per lock and per upgrade line, rewards and thresholds far from an int's range.
# Each row: name, file under the content, python expression turning its text into the damaged
# text, the message wanted.
while IFS='|' read -r name file change want; do
  [ -n "$name" ] || continue
  python3 - "$dir/content/$file" "$change" <<'PY'
import sys
path, change = sys.argv[1], sys.argv[2]
text = open(path).read()
new = eval(change, {"t": text})
assert new != text, "the change did not apply"
open(path, "w").write(new)
PY
  expect "$name" "$want"
done <<'ROWS'
price_word|Assets/Park/Cage_Upgrade_Deer.asset.json|__import__("re").sub(r'("prices": \[\s*"[^"]*",\s*)"[^"]*"', r'\1"x"', t, count=1)|Assets/Park/Cage_Upgrade_Deer.asset.json: field 'prices[1]': "x" is not a price
price_overflow|Assets/Park/Cage_Upgrade_Deer.asset.json|__import__("re").sub(r'("prices": \[\s*"[^"]*",\s*)"[^"]*"', r'\1"1e400"', t, count=1)|Assets/Park/Cage_Upgrade_Deer.asset.json: field 'prices[1]': "1e400" is not a price
price_negative|Assets/Park/Cage_Upgrade_Tiger.asset.json|t.replace('"prices": [\n  "', '"prices": [\n  "-')|Assets/Park/Cage_Upgrade_Tiger.asset.json: field 'prices[0]': "-
price_list_empty|Assets/Upgrade/Upgrade_Speed.asset.json|__import__("re").sub(r'"prices": \[[^\]]*\]', '"prices": []', t)|Assets/Upgrade/Upgrade_Speed.asset.json: field 'prices': needs at least one price
lock_id_twice|Assets/Park/Lock_Cage_Deer.asset.json|t.replace('"_Id": 22', '"_Id": 21')|field '_Id': 21 is also the id of
upgrade_key_shared|Assets/Park/Cage_Upgrade_Deer.asset.json|t.replace('"Id": 5', '"Id": 1')|field 'UpgradesData_List[1]': Assets/Upgrade/Upgrade_Speed.asset.json (container 1, upgrade 1) would save under Upgrade11, as Assets/Park/Cage_Upgrade_Deer.asset.json
starting_cash_huge|Prefabs/Park/Park.prefab.json|t.replace('"_StartingCash": 450', '"_StartingCash": 1e308')|field 'Environment_Cash_Counter._StartingCash': must be at most 9007199254740992 (is 1e+308)
xp_reward_huge|Assets/Park/Lock_Cage_Elephant.asset.json|__import__("re").sub(r'"Pub_XP_Reward": \d+', '"Pub_XP_Reward": 2147483647', t)|Assets/Park/Lock_Cage_Elephant.asset.json: field 'Pub_XP_Reward': must be at most 1000000
carrying_range_negative|Assets/Animal/Deer_Data.asset.json|t.replace('"MinMaxMaximumCaptureAllowed": [\n  3,', '"MinMaxMaximumCaptureAllowed": [\n  -5,')|Assets/Animal/Deer_Data.asset.json: field 'MinMaxMaximumCaptureAllowed': must be two counts from 0 to 10000
level_table_empty|Assets/Level/Level_Xp_Data.asset.json|__import__("re").sub(r'"_Level_Xp_Data_Array": \[[^\]]*\]', '"_Level_Xp_Data_Array": []', t)|Assets/Level/Level_Xp_Data.asset.json: field '_Level_Xp_Data_Array': needs at least one level
ROWS
echo ok
