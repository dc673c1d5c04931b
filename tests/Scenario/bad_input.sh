#!/usr/bin/env bash
# Damaged content stops the program with a message naming file, object and field; a store
# file that is not a database is reported by path and left untouched.
set -uo pipefail
exe=$1; dir=$2; content=$3
rm -rf "$dir"; mkdir -p "$dir"
fail() { echo "FAIL: $*"; exit 1; }

cp -r "$content" "$dir/content"
sed -i 's/"_Speed": 1.0/"_Speed": "slow"/' "$dir/content/Scenes/Loading.scene.json"
err=$("$exe" --headless --seconds 2 --save "$dir/a.db" --content "$dir/content" 2>&1); rc=$?
echo "$err"
[ $rc -ne 0 ] || fail "bad field accepted"
grep -q "Scenes/Loading.scene.json: object 'loader': field 'Loading_Scene._Speed': expected a number" <<<"$err" || fail "message"

cp "$content/Scenes/Loading.scene.json" "$dir/content/Scenes/Loading.scene.json"
head -c 200 "$content/Scenes/GamePlay.scene.json" > "$dir/content/Scenes/GamePlay.scene.json"
err=$("$exe" --headless --seconds 3 --save "$dir/b.db" --content "$dir/content" 2>&1); rc=$?
echo "$err"
[ $rc -ne 0 ] || fail "truncated scene accepted"
grep -q "Scenes/GamePlay.scene.json: malformed JSON" <<<"$err" || fail "truncated message"

printf 'not a database at all\n' > "$dir/notes.db"
err=$("$exe" --headless --seconds 1 --save "$dir/notes.db" 2>&1); rc=$?
echo "$err"
[ $rc -ne 0 ] || fail "text file opened as a store"
grep -q "$dir/notes.db" <<<"$err" || fail "path not named"
[ "$(cat "$dir/notes.db")" = "not a database at all" ] || fail "store file was changed"
echo ok
