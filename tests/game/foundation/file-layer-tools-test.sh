#!/usr/bin/env bash
# save-tool packs and unpacks a save byte for byte and refuses a damaged one;
# fmf-tool makes a map from its text form, dumps the cells it was given, and
# refuses a source that is not a whole map without touching the old output.
# Usage: file-layer-tools-test.sh <bin dir>
set -euo pipefail
. "$(dirname "$0")/../../support/game-switches.sh"
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

printf 'head{date 20261215; version 0;}\0' >"$work/a.txt"
"$bin/save-tool" encode "$work/a.txt" "$work/a.sav"
"$bin/save-tool" decode "$work/a.sav" "$work/b.txt"
cmp "$work/a.txt" "$work/b.txt" || fail "a save does not unpack to what was packed"
! grep -q "version" "$work/a.sav" || fail "the packed save shows its text"
head -c 5 "$work/a.sav" >"$work/cut.sav"
if "$bin/save-tool" decode "$work/cut.sav" "$work/c.txt" 2>"$work/err"; then
    fail "a damaged save was unpacked"
fi
grep -q "not a valid packed file" "$work/err" || fail "the damaged save is not named as such"
[[ ! -e "$work/c.txt" ]] || fail "a damaged save left an output"

cat >"$work/m.fmfsrc" <<'MAP'
# two layers of 3 x 2 cells
width 3
height 2
chip 48 32
bits 16
layer
0 1 0x203
. 255 65535
layer
7 7 7
1 2 3
MAP
cat >"$work/expected" <<'DUMP'
width 3
height 2
chip 48 32
bits 16
layer
0 1 515
255 255 65535
layer
7 7 7
1 2 3
DUMP
"$bin/fmf-tool" make "$work/m.fmfsrc" "$work/m.fmf"
[[ $(stat -c %s "$work/m.fmf") == 44 ]] || fail "the map is not 20 + 12 x 2 bytes"
"$bin/fmf-tool" dump "$work/m.fmf" >"$work/dump"
diff "$work/expected" "$work/dump" || fail "dump does not print the cells that make was given"

printf 'width 3\nheight 2\nchip 48 48\nbits 8\nlayer\n1 2 3\n256 0 0\n' >"$work/bad.fmfsrc"
if "$bin/fmf-tool" make "$work/bad.fmfsrc" "$work/m.fmf" 2>"$work/err"; then
    fail "a cell too large for its bits was accepted"
fi
grep -q "line 7" "$work/err" || fail "the bad line is not named"
"$bin/fmf-tool" dump "$work/m.fmf" | diff -q "$work/expected" - >/dev/null || fail "a refused source changed the old map"

head -c 30 "$work/m.fmf" >"$work/short.fmf"
if "$bin/fmf-tool" dump "$work/short.fmf" 2>"$work/err"; then
    fail "a map shorter than its header was dumped"
fi
grep -q "FmfFile : " "$work/err" || fail "the refused map is not logged"
# The data pipeline makes maps from their sources with the tool.
convert=$(dirname "$0")/../../../scripts/convert-data.sh
mkdir -p "$work/data/src/data/map"
cp "$work/m.fmfsrc" "$work/data/src/data/map/m.fmfsrc"
bash "$convert" "$work/data" "$work/out" "$bin"
cmp "$work/m.fmf" "$work/out/src/data/map/m.fmf" || fail "convert-data did not make the map"
[[ ! -e "$work/out/src/data/map/m.fmfsrc" ]] || fail "the map source was copied as data"
if bash "$convert" "$work/data" "$work/out2" 2>"$work/err"; then
    fail "a map source was converted without fmf-tool"
fi
grep -q "needs fmf-tool" "$work/err" || fail "the missing tool is not named"
echo "file-layer tools: all checks passed"
