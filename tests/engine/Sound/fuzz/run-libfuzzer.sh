#!/usr/bin/env bash
# Builds the WAV reader's fuzz target with clang's libFuzzer and runs it on the
# corpus. The reader holds no non-ASCII literal, so it builds alone here
# (the project's own build needs g++ for its CP932 execution character set).
# Usage: run-libfuzzer.sh [libFuzzer options...]   e.g. -max_total_time=60
# New corpus entries go to a scratch folder; copy an input that failed into
# corpus/ so that the replay test keeps it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
out=${FUZZ_BUILD_DIR:-$repo/build/fuzz-wave}
mkdir -p "$out/corpus"

if ! command -v clang++ >/dev/null; then
    echo "run-libfuzzer: clang++ is not installed; the replay test (WaveFuzzReplayTest) runs the corpus under g++" >&2
    exit 1
fi

clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$repo/engine/Modules/Sound/src" -I"$repo/engine/include" -I"$repo" \
    "$here/LibFuzzerMain.cpp" "$here/WaveFuzzTarget.cpp" \
    "$repo/engine/Modules/Sound/src/WaveFile.cpp" "$repo/platform/audio/Format.cpp" \
    -o "$out/wave-fuzz"

exec "$out/wave-fuzz" -artifact_prefix="$out/" "$out/corpus" "$here/corpus" "$@"
