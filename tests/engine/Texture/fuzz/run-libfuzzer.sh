#!/usr/bin/env bash
# Builds the TGA and DDS readers' fuzz target with clang's libFuzzer and runs
# it on the corpus. The readers hold no non-ASCII literal, so they build alone
# here (the project's own build needs g++ for its CP932 execution character
# set); FuzzLogStream.cpp stands in for the log stream and the assertion
# handler.
# Usage: run-libfuzzer.sh [libFuzzer options...]   e.g. -max_total_time=60
# New corpus entries go to a scratch folder; copy an input that failed into
# corpus/ so that the replay test keeps it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
out=${FUZZ_BUILD_DIR:-$repo/build/fuzz-image}
mkdir -p "$out/corpus"

if ! command -v clang++ >/dev/null; then
    echo "run-libfuzzer: clang++ is not installed; the replay test (ImageFuzzReplayTest) runs the corpus under g++" >&2
    exit 1
fi

src=$repo/engine/Modules/Graphics/src
clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" -I"$repo/engine/include" -I"$repo" \
    "$here/LibFuzzerMain.cpp" "$here/ImageFuzzTarget.cpp" "$here/FuzzLogStream.cpp" \
    "$src/TgaReader.cpp" "$src/DdsReader.cpp" "$src/MipChain.cpp" \
    -o "$out/image-fuzz"

exec "$out/image-fuzz" -artifact_prefix="$out/" "$out/corpus" "$here/corpus" "$@"
