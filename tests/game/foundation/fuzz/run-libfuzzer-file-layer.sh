#!/usr/bin/env bash
# Runs one file-layer fuzz program under clang's libFuzzer on its corpus:
# "packed" (the save files' decoder) or "fmf" (the field-map header and cell
# readers). The program is built by the fuzz preset against the build's own
# libraries (tests/support/build-fuzzer.sh), so it always has what the code
# needs.
# Usage: run-libfuzzer-file-layer.sh packed|fmf [libFuzzer options...]
# New inputs go to a scratch folder; copy an input that failed into
# packed-corpus/ or fmf-corpus/ so that FileLayerFuzzReplay keeps it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../../../.." && pwd)
target=${1:-}
case "$target" in
packed | fmf) ;;
*)
    echo "usage: run-libfuzzer-file-layer.sh packed|fmf [libFuzzer options...]" >&2
    exit 2
    ;;
esac
shift
program=$("$repo/tests/support/build-fuzzer.sh" "fuzz-$target")
scratch=$repo/build/fuzz/fuzz-$target
mkdir -p "$scratch/corpus"
exec "$program" -artifact_prefix="$scratch/" "$scratch/corpus" "$here/$target-corpus" "$@"
