#!/bin/bash
# shape-dump writes an OBJ for every batch of the shape fixture, with its
# counts on standard error, and fails on a batch the document lacks.
set -u
. "$(dirname "$0")/../../../support/game-switches.sh"
dump="$1"
fixture="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
failed=0

fail() {
    echo "FAIL: $*"
    failed=1
}

names=$(grep -o 'name [A-Za-z]*;' "$fixture" | sed 's/name \(.*\);/\1/')
count=0
for name in $names; do
    count=$((count + 1))
    if ! "$dump" "$fixture" "$name" >"$out/$name.obj" 2>"$out/$name.err"; then
        fail "$name: exit status $?: $(cat "$out/$name.err")"
        continue
    fi
    vertices=$(grep -c '^v ' "$out/$name.obj")
    faces=$(grep -c '^f ' "$out/$name.obj")
    if ! grep -qx "$vertices vertices, $((faces * 3)) indices" "$out/$name.err"; then
        fail "$name: the counts on standard error do not match the OBJ: $(cat "$out/$name.err")"
    fi
    if [ "$(grep -c '^vn ' "$out/$name.obj")" != "$vertices" ] || [ "$(grep -c '^vt ' "$out/$name.obj")" != "$vertices" ]; then
        fail "$name: a vertex lacks its normal or texture coordinates"
    fi
    if [ "$faces" = 0 ]; then
        fail "$name: no faces"
    fi
done
[ "$count" = 22 ] || fail "the fixture has $count batches, not 22"

"$dump" "$fixture" >"$out/first.obj" 2>/dev/null || fail "no batch named: exit status $?"
cmp -s "$out/first.obj" "$out/none.obj" || fail "without a name the first batch is not dumped"

if "$dump" "$fixture" missing >"$out/missing.obj" 2>"$out/missing.err"; then
    fail "a missing batch exits with 0"
fi
grep -q "no batch named missing" "$out/missing.err" || fail "a missing batch is not named: $(cat "$out/missing.err")"

exit $failed
