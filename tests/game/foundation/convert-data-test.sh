#!/usr/bin/env bash
# The data conversion: text documents to CP932 without a byte-order mark,
# binary files byte for byte, notes and hidden files left out, and a text that
# does not convert stops the run with its name and leaves the old output whole.
set -euo pipefail
. "$(dirname "$0")/../../support/game-switches.sh"
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

mkdir -p "$work/data/src/map" "$work/data/.git"
printf '\xEF\xBB\xBFtitle ソルマリカ;\n' >"$work/data/src/a.txt"
printf 'k 1;\r\n' >"$work/data/config-like.ini"
printf '\x00\xFF\xFE\xEF\xBB\xBF' >"$work/data/src/map/tile.tga"
printf 'notes' >"$work/data/README.md"
printf 'x' >"$work/data/.hidden"
printf 'x' >"$work/data/.git/config"

bash "$script" "$work/data" "$work/out"
[[ "$(od -An -tx1 "$work/out/src/a.txt" | tr -d " \n")" == "7469746c6520835c838b837d838a834a3b0a" ]] || fail "a.txt is not CP932 without a BOM"
[[ "$(od -An -tx1 "$work/out/config-like.ini" | tr -d " \n")" == "6b20313b0d0a" ]] || fail "config-like.ini changed"
cmp -s "$work/data/src/map/tile.tga" "$work/out/src/map/tile.tga" || fail "tile.tga was not copied as it is"
[[ ! -e "$work/out/README.md" && ! -e "$work/out/.hidden" && ! -e "$work/out/.git" ]] || fail "non-data files were copied"

printf '\xE2\x98\x83;' >"$work/data/src/snowman.txt" # U+2603 has no CP932 code
if bash "$script" "$work/data" "$work/out" 2>"$work/err"; then
    fail "a text without a CP932 form was accepted"
fi
grep -q "src/snowman.txt" "$work/err" || fail "the failing document is not named"
[[ -e "$work/out/src/a.txt" ]] || fail "the previous output was not kept"
echo "convert-data: all checks passed"
