#!/usr/bin/env bash
# A rule changed in a scratch copy of the content (one price, one timing) makes a golden replay
# stop at the first check that differs: exit 4, the frame, the differing saved key or object,
# and a note that the content is not the recording's.
set -euo pipefail
exe=$1; dir=$2; content=$3; replays=$4
rm -rf "$dir"; mkdir -p "$dir"
# case: replay, content file, field, change (python expression of the old value)
cases=(
  "tutorial.wkreplay Assets/Locked/Lock_Wood.asset.json Pub_Price v+1"
  "harvest_lock.wkreplay Assets/Currency/CurrencyAnimation.asset.json Currency_Submit_Duration v-0.1"
)
for c in "${cases[@]}"; do
  read -r replay file field change <<<"$c"
  scratch="$dir/content-${replay%.wkreplay}"
  cp -r "$content" "$scratch"
  python3 - "$scratch/$file" "$field" "$change" <<'PY'
import re, sys
path, field, change = sys.argv[1:]
text = open(path).read()
m = re.search(r'("%s"\s*:\s*)(-?[0-9.]+)' % field, text)
assert m, "no %s in %s" % (field, path)
v = float(m.group(2))
new = eval(change)
text = text[:m.start(2)] + ("%g" % new) + text[m.end(2):]
open(path, "w").write(text)
print("changed %s %s: %s -> %g" % (path.split("/content-")[-1], field, m.group(2), new))
PY
  rc=0
  out=$("$exe" --replay "$replays/$replay" --content "$scratch" 2>&1) || rc=$?
  msg=$(grep -A12 "differs from its recording" <<<"$out" || true)
  echo "$msg"
  [ $rc -eq 4 ] || { echo "FAIL: $replay with $field changed exits $rc, not 4"; echo "$out" | tail -5; exit 1; }
  grep -Eq "differs from its recording at frame [0-9]+ \([0-9.]+ s of game time\):" <<<"$msg"
  grep -Eq "^  (saved key [^:]+: recorded .*, replayed|object [^:]+: recorded|balance [a-z]+: recorded|pool [^:]+: recorded)" <<<"$msg"
  grep -q "the content differs from the recording's" <<<"$msg"
done
