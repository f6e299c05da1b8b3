#!/usr/bin/env bash
# Runs the TGA and DDS readers' fuzz program under clang's libFuzzer on its corpus.
# The program is built by the fuzz preset against the build's own libraries
# (tests/support/build-fuzzer.sh), so it always has what the code needs.
# Usage: run-libfuzzer.sh [libFuzzer options...]   e.g. -max_total_time=60
# New corpus entries go to a scratch folder; copy an input that failed into
# corpus/ so that the replay test (ImageFuzzReplayTest) keeps it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
program=$("$repo/tests/support/build-fuzzer.sh" fuzz-image)
scratch=$repo/build/fuzz/fuzz-image
mkdir -p "$scratch/corpus"
exec "$program" -artifact_prefix="$scratch/" "$scratch/corpus" "$here/corpus" "$@"
