#!/usr/bin/env bash
# Converts the demo game's data (authored in UTF-8) into the tree the game
# reads: every text document becomes CP932 without a byte-order mark, every
# other file is copied as it is. File names stay as they are (UTF-8 on disk).
# Usage: convert-data.sh <data dir> <output dir> [<tool dir>]
#
# Field-map sources (*.fmfsrc, the text form fmf-tool reads) become the maps
# the game reads (*.fmf) through <tool dir>/fmf-tool, sound-effect sources
# (*.sesrc) WAV files and melody sources (*.bgmsrc) Ogg Vorbis tracks through
# <tool dir>/sound-maker, texture sources (*.texsrc) TGA textures through
# <tool dir>/texture-painter; without the tool such a source stops the
# conversion.
#
# Text documents are the files ending in .txt, .ini, .nml or .csv. Notes for
# authors (*.md) and hidden files are not game data and are left out. A text
# that does not convert (a character CP932 lacks) stops the conversion with
# its name, and the previous output stays whole.
set -euo pipefail

if (($# < 2 || $# > 3)); then
    echo "usage: convert-data.sh <data dir> <output dir> [<tool dir>]" >&2
    exit 2
fi
source_dir=${1%/}
output_dir=${2%/}
tool_dir=${3:-}
if [[ ! -d "$source_dir" ]]; then
    echo "convert-data: not a folder: $source_dir" >&2
    exit 1
fi

work_dir="$output_dir.tmp.$$"
rm -rf "$work_dir"
mkdir -p "$work_dir"
trap 'rm -rf "$work_dir"' EXIT

while IFS= read -r -d '' file; do
    relative=${file#"$source_dir"/}
    target="$work_dir/$relative"
    mkdir -p "$(dirname "$target")"
    case "$relative" in
    *.txt | *.ini | *.nml | *.csv)
        # A UTF-8 byte-order mark, if an editor wrote one, is not text.
        if ! sed '1s/^\xEF\xBB\xBF//' "$file" | iconv -f UTF-8 -t CP932 >"$target"; then
            echo "convert-data: $relative does not convert from UTF-8 to CP932" >&2
            exit 1
        fi
        ;;
    *.fmfsrc)
        if [[ -z "$tool_dir" || ! -x "$tool_dir/fmf-tool" ]]; then
            echo "convert-data: $relative needs fmf-tool; give the folder of the built tools" >&2
            exit 1
        fi
        if ! "$tool_dir/fmf-tool" make "$file" "${target%.fmfsrc}.fmf"; then
            echo "convert-data: $relative is not a field map" >&2
            exit 1
        fi
        ;;
    *.sesrc | *.bgmsrc)
        if [[ -z "$tool_dir" || ! -x "$tool_dir/sound-maker" ]]; then
            echo "convert-data: $relative needs sound-maker; give the folder of the built tools" >&2
            exit 1
        fi
        if [[ "$relative" == *.sesrc ]]; then
            made=("${target%.sesrc}.wav" effect)
        else
            made=("${target%.bgmsrc}.ogg" melody)
        fi
        if ! "$tool_dir/sound-maker" "${made[1]}" "$file" "${made[0]}"; then
            echo "convert-data: $relative is not a sound source" >&2
            exit 1
        fi
        ;;
    *.texsrc)
        if [[ -z "$tool_dir" || ! -x "$tool_dir/texture-painter" ]]; then
            echo "convert-data: $relative needs texture-painter; give the folder of the built tools" >&2
            exit 1
        fi
        if ! "$tool_dir/texture-painter" "$file" "${target%.texsrc}.tga"; then
            echo "convert-data: $relative is not a texture source" >&2
            exit 1
        fi
        ;;
    *)
        cp -p "$file" "$target"
        ;;
    esac
done < <(find "$source_dir" -type f ! -name '.*' ! -name '*.md' ! -path '*/.*/*' -print0 | sort -z)

rm -rf "$output_dir"
mv "$work_dir" "$output_dir"
trap - EXIT
