#!/usr/bin/env bash
# Builds one libFuzzer program of the fuzz preset (clang, libFuzzer and the
# sanitizers over the libraries the build makes; build/fuzz) and prints its
# path; run-fuzzer.sh uses it. clang and its libFuzzer runtime are installed
# first when they are missing. Usage: build-fuzzer.sh <program>
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
bash "$repo/scripts/install-deps.sh" --fuzz >&2
cd "$repo"
if [ ! -f build/fuzz/build.ninja ]; then
    cmake --preset fuzz >&2
fi
cmake --build --preset fuzz --target "$1" >&2
echo "$repo/build/fuzz/bin/$1"
