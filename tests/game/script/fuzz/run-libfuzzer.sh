#!/usr/bin/env bash
# Builds the expression fuzz target with clang's libFuzzer and runs it on the
# corpus. The project's own build needs g++ (clang has no CP932 execution
# character set); the expression compiler holds no non-ASCII literal, and the
# database sources it links against are never loaded while fuzzing, so the
# whole set builds here.
# Usage: run-libfuzzer.sh [libFuzzer options...]   e.g. -max_total_time=60
# New corpus entries go to a scratch folder; copy an input that failed into
# corpus/ so that the replay test keeps it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
out=${FUZZ_BUILD_DIR:-$repo/build/fuzz-expression}
mkdir -p "$out/corpus"

if ! command -v clang++ >/dev/null; then
    echo "run-libfuzzer: clang++ is not installed; the replay test (ExpressionFuzzReplayTest) runs the corpus under g++" >&2
    exit 1
fi

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$repo/game" -I"$repo/engine/include" -I"$repo" $(pkg-config --cflags sdl2) \
    "$here/LibFuzzerMain.cpp" "$here/ExpressionFuzzTarget.cpp" "$here/IdleServices.cpp" \
    "$repo"/game/script/*.cpp \
    "$repo"/game/foundation/database/*.cpp "$repo"/game/foundation/values/*.cpp \
    "$repo"/game/foundation/variables/*.cpp "$repo"/game/foundation/text/*.cpp \
    "$repo"/game/foundation/containers/*.cpp "$repo"/game/foundation/Nml/*.cpp \
    "$repo/engine/Modules/Base/src/Assert.cpp" "$repo/engine/Modules/Base/src/ShiftJis.cpp" \
    "$repo/platform/system/MessageBox.cpp" "$repo/platform/system/Text.cpp" "$repo/platform/system/Debug.cpp" \
    $(pkg-config --libs sdl2) -o "$out/expression-fuzz"

export TARVIK_NO_MESSAGE_BOX=1
exec "$out/expression-fuzz" -artifact_prefix="$out/" "$out/corpus" "$here/corpus" "$@"
