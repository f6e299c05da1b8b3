#!/usr/bin/env bash
# Lays out the folder the game runs in: the game writes "config.ini",
# "savedata/" and "snapshot/" there, and reads its data from it.
# Usage: make-run-folder.sh <build dir> <run dir>
#
# The demo data (data/, UTF-8) is converted to CP932 and its field maps made
# with <build dir>/bin/fmf-tool (scripts/convert-data.sh), then installed in
# the run folder twice over:
#   - as plain files under their relative paths, which the game finds first
#     (load mode 1), so a changed document shows without looking inside an
#     archive;
#   - packed with <build dir>/bin/tarvik-pack into the three archives the game
#     searches after the plain files: "qempatch.dat" (no patch yet),
#     "qeme.dat" (everything but bgm/) and "qemebgm.dat" (bgm/); an archive
#     with nothing of its own holds one note, "placeholder.txt".
# Without tarvik-pack the archives are skipped with a message and the game
# reads the plain files alone. What this script installed last time and is no
# longer in data/ is removed; "config.ini", saves and screenshots are never
# touched.
set -euo pipefail

if (($# != 2)); then
    echo "usage: make-run-folder.sh <build dir> <run dir>" >&2
    exit 2
fi
build_dir=${1%/}
run_dir=${2%/}
repo_dir=$(cd "$(dirname "$0")/.." && pwd)

mkdir -p "$run_dir/savedata" "$run_dir/snapshot"

converted="$build_dir/run-data"
bash "$repo_dir/scripts/convert-data.sh" "$repo_dir/data" "$converted" "$build_dir/bin"

# Plain files, replacing those of the previous run.
manifest="$run_dir/.data-files"
if [[ -f "$manifest" ]]; then
    while IFS= read -r -d '' relative; do
        rm -f "$run_dir/$relative"
        # Its folders go too once empty; any other folder is left alone.
        folder=$(dirname "$relative")
        while [[ "$folder" != "." ]] && rmdir "$run_dir/$folder" 2>/dev/null; do
            folder=$(dirname "$folder")
        done
    done <"$manifest"
fi
(cd "$converted" && find . -type f -printf '%P\0' | sort -z) >"$manifest.new"
while IFS= read -r -d '' relative; do
    mkdir -p "$(dirname "$run_dir/$relative")"
    cp -p "$converted/$relative" "$run_dir/$relative"
done <"$manifest.new"
mv "$manifest.new" "$manifest"

# The archives: each is packed from a folder whose names are the archive's
# entry names, so bgm/ keeps its prefix inside "qemebgm.dat".
pack="$build_dir/bin/tarvik-pack"
if [[ ! -x "$pack" ]]; then
    echo "make-run-folder: $pack is not built; qeme.dat, qemebgm.dat and qempatch.dat are skipped" \
        "and the game reads the plain files alone" >&2
    # Archives of an earlier run would still serve documents removed since.
    rm -f "$run_dir/qeme.dat" "$run_dir/qemebgm.dat" "$run_dir/qempatch.dat"
    exit 0
fi
stage="$build_dir/run-pack"
rm -rf "$stage"
mkdir -p "$stage/main" "$stage/bgm" "$stage/patch"
cp -a "$converted/." "$stage/main/"
if [[ -d "$stage/main/bgm" ]]; then
    mv "$stage/main/bgm" "$stage/bgm/bgm"
fi
# The engine refuses an archive without entries, so one that has nothing of
# its own yet (always the patch, so far) holds a note.
for folder in patch main bgm/bgm; do
    mkdir -p "$stage/$folder"
    if [[ -z "$(find "$stage/$folder" -type f -print -quit)" ]]; then
        printf '// Nothing of this archive'"'"'s own yet.\n' >"$stage/$folder/placeholder.txt"
    fi
done
"$pack" "$run_dir/qempatch.dat" "$stage/patch"
"$pack" "$run_dir/qeme.dat" "$stage/main"
"$pack" "$run_dir/qemebgm.dat" "$stage/bgm"
rm -rf "$stage"
