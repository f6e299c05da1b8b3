#!/usr/bin/env bash
# texture-painter writes a TGA from its source, refuses a bad one with its line
# and keeps the earlier file, and the data conversion paints *.texsrc with it.
set -euo pipefail
. "$(dirname "$0")/../../support/game-switches.sh"
bin=$1
convert=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

printf 'size 2 1 // a comment\nfill ff336699\n' >"$work/a.texsrc"
"$bin/texture-painter" "$work/a.texsrc" "$work/a.tga"
# 18-byte header (32 bits, top row first with 8 alpha bits), B G R A twice, the footer.
[[ "$(head -c 26 "$work/a.tga" | od -An -tx1 | tr -d ' \n')" == \
    "000002000000000000000000020001002028996633ff996633ff" ]] || fail "a.tga is not the painted picture"

printf 'size 2 1\nfill ff336699\nrect 0 0 1 1 red\n' >"$work/bad.texsrc"
cp "$work/a.tga" "$work/old.tga"
if "$bin/texture-painter" "$work/bad.texsrc" "$work/old.tga" 2>"$work/err"; then
    fail "a bad source was painted"
fi
grep -q "bad.texsrc: line 3: not a colour" "$work/err" || fail "the bad line is not named"
cmp -s "$work/a.tga" "$work/old.tga" || fail "a refused source changed the old file"

mkdir -p "$work/data/picture"
cp "$work/a.texsrc" "$work/data/picture/a.texsrc"
bash "$convert" "$work/data" "$work/out" "$bin"
cmp -s "$work/a.tga" "$work/out/picture/a.tga" || fail "convert-data did not paint the texture"
[[ ! -e "$work/out/picture/a.texsrc" ]] || fail "the texture source was copied as data"
if bash "$convert" "$work/data" "$work/out2" 2>"$work/err"; then
    fail "a texture source was converted without texture-painter"
fi
grep -q "needs texture-painter" "$work/err" || fail "the missing tool is not named"
echo "texture-painter: all checks passed"
