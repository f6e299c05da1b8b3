#!/usr/bin/env bash
# Builds the "config.ini" fuzz target with clang's libFuzzer and runs it on the
# corpus. The project's own build needs g++ (clang has no CP932 execution
# character set); the sources below hold no non-ASCII literal, so they build
# alone here. Usage: run-libfuzzer.sh [libFuzzer options...], e.g.
# -max_total_time=60. New corpus entries go to a scratch folder; copy an input
# that failed into corpus/ so that the replay test keeps it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../../.." && pwd)
out=${FUZZ_BUILD_DIR:-$repo/build/fuzz-config}
mkdir -p "$out/corpus"

if ! command -v clang++ >/dev/null; then
    echo "run-libfuzzer: clang++ is not installed; the replay test (ConfigurationFuzzReplay) runs the corpus under g++" >&2
    exit 1
fi

foundation="$repo/game/foundation"
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$repo/game" -I"$repo/engine/include" -I"$repo" $(pkg-config --cflags sdl2) \
    "$here/LibFuzzerMain.cpp" "$here/ConfigurationFuzzTarget.cpp" \
    "$foundation/ButtonMaps.cpp" "$foundation/ConfigOption.cpp" "$foundation/Configuration.cpp" \
    "$foundation/ConfigurationHooks.cpp" "$foundation/KeyBinding.cpp" \
    "$foundation/Number.cpp" "$foundation/String.cpp" "$foundation"/Nml/*.cpp \
    "$repo/engine/Modules/Base/src/Assert.cpp" "$repo/engine/Modules/Base/src/ShiftJis.cpp" \
    "$repo/platform/system/MessageBox.cpp" "$repo/platform/system/Text.cpp" "$repo/platform/system/Debug.cpp" \
    $(pkg-config --libs sdl2) -o "$out/config-fuzz"

export TARVIK_NO_MESSAGE_BOX=1
exec "$out/config-fuzz" -artifact_prefix="$out/" "$out/corpus" "$here/corpus" "$@"
