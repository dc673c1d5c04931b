#!/usr/bin/env bash
# The executable and its store: odd stored text, a store held by another game, saves that fail,
# and every saved value damaged in turn.
set -euo pipefail
exe=$1; dir=$2
rm -rf "$dir"; mkdir -p "$dir"
fail() { echo "FAIL: $*"; exit 1; }

# Invalid UTF-8 and a newline in stored values: the summary is still one JSON line, and the
# newline invents no key.
python3 - "$dir/odd.db" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
db.execute("INSERT INTO kv VALUES('Note', CAST(? AS TEXT))", (b"\xff\xfe bad\nInvented=1",))
db.execute("INSERT INTO kv VALUES('Tutorial', 2)")
db.commit()
PY
set +e
out=$("$exe" --headless --seconds 2 --save "$dir/odd.db" 2>"$dir/odd.err"); rc=$?
set -e
[ $rc -eq 0 ] || { cat "$dir/odd.err"; fail "odd text: exit $rc"; }
summary=$(tail -n 1 <<<"$out")
python3 -c 'import json,sys; s=json.loads(sys.argv[1])["saved"]; assert "Invented" not in s and "Note" in s, s' "$summary" ||
  fail "summary: $summary"

# A second game on a store that another holds is refused, naming the path (exit 3).
"$exe" --headless --seconds 100000 --save "$dir/shared.db" >/dev/null 2>&1 &
first=$!
for _ in $(seq 50); do [ -s "$dir/shared.db-wal" ] && break; sleep 0.1; done
set +e
"$exe" --headless --seconds 1 --save "$dir/shared.db" >/dev/null 2>"$dir/second.err"; rc=$?
set -e
kill "$first"; wait "$first" 2>/dev/null || true
[ $rc -eq 3 ] || fail "second game: exit $rc"
grep -q "$dir/shared.db" "$dir/second.err" || fail "the refusal does not name the store: $(cat "$dir/second.err")"

# Saves that fail (no file may grow): the run says so and exits 3, and its summary shows what
# the file really holds, not what only lived in memory.
# (The store's fault hook makes the file refuse writes after the 20th commit.)
python3 - "$exe" "$dir/full.db" <<'PY' || fail "failed saves"
import json, os, sqlite3, subprocess, sys
exe, db = sys.argv[1], sys.argv[2]
env = dict(os.environ, WK_REFUSE_SAVES_AFTER_COMMITS="20")
r = subprocess.run([exe, "--headless", "--autoplay", "--seconds", "30", "--save", db],
                   capture_output=True, text=True, errors="replace", env=env)
assert r.returncode == 3, f"exit {r.returncode}: {r.stderr[-500:]}"
assert f"could not be saved to {db}" in r.stderr, r.stderr[-500:]
summary = json.loads(r.stdout.strip().splitlines()[-1])
held = {k: str(v) for k, v in sqlite3.connect(db).execute("SELECT key, value FROM kv")}
assert summary["save_failed"], summary
assert summary["saved"] == held, (summary["saved"], held)
r2 = subprocess.run([exe, "--headless", "--autoplay", "--seconds", "30", "--save", db + ".free"],
                    capture_output=True, text=True, errors="replace")
free = json.loads(r2.stdout.strip().splitlines()[-1])["saved"]
assert free != held, "the refused saves changed nothing: the hook did not bite"
PY
# Every saved key of a played store damaged in turn (and an opened note or a carried count
# inserted): no free grant, no crash, no hang.
here=$(cd "$(dirname "$0")" && pwd)
python3 "$here/../../scripts/damaged-values" --exe "$exe" --content "${3:-$here/../../Content}" --dir "$dir/damaged" \
  --play 240 --jobs 3 || fail "damaged saved values"
echo "saved data scenario: ok"
