#!/bin/sh
# The packer and the viewer together, as the data pipeline uses them: a packed
# folder reads back byte for byte, a plain file of the same path wins in load
# mode 1, and a missing file, or one named from the root, exits 1 with the
# engine's log line.
set -eu
. "$(dirname "$0")/../../support/game-switches.sh"
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/src/ソ" "$work/run"
printf 'face' > "$work/data/src/ソ/face.txt"
head -c 70000 "$bin/tarvik-pack" > "$work/data/blob.bin"
i=0; while [ $i -lt 300 ]; do echo "<unit name=\"slime$((i % 5))\"/>"; i=$((i + 1)); done > "$work/data/src/unit.txt"

"$bin/tarvik-pack" "$work/run/a.dat" "$work/data"
cd "$work/run"
for f in src/ソ/face.txt blob.bin src/unit.txt; do
    "$bin/tarvik-cat" --mode 1 --archive a.dat "$f" | cmp - "$work/data/$f"
done
[ "$(wc -c < a.dat)" -lt "$(cat "$work/data/src/unit.txt" "$work/data/blob.bin" | wc -c)" ]

mkdir -p src/ソ
printf 'plain' > src/ソ/face.txt
[ "$("$bin/tarvik-cat" --mode 1 --archive a.dat 'src\ソ\face.txt')" = plain ]
[ "$("$bin/tarvik-cat" --mode 0 --archive a.dat 'src\ソ\face.txt')" = face ]

if "$bin/tarvik-cat" --mode 2 --archive a.dat nothing.txt > out.txt 2> err.txt; then
    echo "a missing file was found"; exit 1
else
    [ $? -eq 1 ]
fi
grep -qx 'FileIO : can.t open file! ( nothing.txt )' err.txt

# A path from the root leaves the game's folder: it is refused with the file
# layer's line, though the file is there. An archive is the caller's own
# and opens from any folder.
if "$bin/tarvik-cat" --mode 1 --archive a.dat "$work/data/blob.bin" > out.txt 2> err.txt; then
    echo "a path from the root was served"; exit 1
else
    [ $? -eq 1 ]
fi
[ ! -s out.txt ]
grep -qxF "FileIO : path leaves the game's folder, not used ( $work/data/blob.bin )" err.txt
"$bin/tarvik-cat" --mode 2 --archive "$work/run/a.dat" src/unit.txt | cmp - "$work/data/src/unit.txt"
echo ok
