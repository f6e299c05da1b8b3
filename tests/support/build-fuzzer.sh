#!/usr/bin/env bash
# Builds one libFuzzer program of the fuzz preset (clang, libFuzzer and the
# sanitizers over the libraries the build makes; build/fuzz) and prints its
# path; the run-libfuzzer scripts use it. Usage: build-fuzzer.sh <program>
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v clang++ >/dev/null; then
    echo "build-fuzzer: clang++ is not installed (Debian: clang and libclang-rt-14-dev);" \
        "the replay tests run the corpora under g++" >&2
    exit 1
fi
cd "$repo"
if [ ! -f build/fuzz/build.ninja ]; then
    cmake --preset fuzz >&2
fi
cmake --build --preset fuzz --target "$1" >&2
echo "$repo/build/fuzz/bin/$1"
