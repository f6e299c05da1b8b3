#!/usr/bin/env bash
# Builds one file-layer fuzz target with clang's libFuzzer and runs it on its
# corpus: "packed" (the save files' decoder) or "fmf" (the field-map header
# and cell readers). The project's own build needs g++ (clang has no CP932
# execution character set), but these sources hold no non-ASCII literal.
# Usage: run-libfuzzer-file-layer.sh packed|fmf [libFuzzer options...]
# New inputs go to a scratch folder; copy an input that failed into
# packed-corpus/ or fmf-corpus/ so that FileLayerFuzzReplay keeps it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
target=${1:-}
case "$target" in
packed) define=() sources=("$here/PackedFileFuzzTarget.cpp" "$repo/game/foundation/PackedFile.cpp") ;;
fmf) define=(-DFUZZ_FIELD_MAP) sources=("$here/FieldMapFuzzTarget.cpp" "$repo/game/foundation/FmfFileHeader.cpp") ;;
*)
    echo "usage: run-libfuzzer-file-layer.sh packed|fmf [libFuzzer options...]" >&2
    exit 2
    ;;
esac
shift
if ! command -v clang++ >/dev/null; then
    echo "run-libfuzzer-file-layer: clang++ is not installed; FileLayerFuzzReplay runs the corpus under g++" >&2
    exit 1
fi
out=${FUZZ_BUILD_DIR:-$repo/build/fuzz-$target}
mkdir -p "$out/corpus"

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined "${define[@]}" \
    -I"$repo/game" -I"$repo/engine/include" -I"$repo" $(pkg-config --cflags sdl2) \
    "$here/FileLayerLibFuzzerMain.cpp" "${sources[@]}" \
    "$repo/engine/Modules/FileIO/src/Compressor.cpp" "$repo/engine/Modules/Base/src/Assert.cpp" \
    "$repo"/engine/Modules/Base/src/{DebugStream,OStringStream,ShiftJis,MathFunctions}.cpp \
    "$repo"/engine/Modules/Threading/src/{Mutex,Semaphore}.cpp \
    "$repo"/platform/system/{MessageBox,Debug,Text}.cpp \
    $(pkg-config --libs sdl2) -o "$out/fuzz"

export TARVIK_NO_MESSAGE_BOX=1
exec "$out/fuzz" -artifact_prefix="$out/" "$out/corpus" "$here/$target-corpus" "$@"
