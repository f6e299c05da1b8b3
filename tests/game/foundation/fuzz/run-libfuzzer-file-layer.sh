#!/usr/bin/env bash
# Runs one of the file-layer fuzz programs: "packed" (the save files' decoder) or
# "fmf" (the field-map header and cell readers), under clang's libFuzzer on its corpus
# (tests/support/run-fuzzer.sh builds it in the fuzz preset first).
# Usage: run-libfuzzer-file-layer.sh packed|fmf [libFuzzer options...]
# Copy an input that failed into its corpus folder so that FileLayerFuzzReplay keeps it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case "${1:-}" in
packed)
    program=fuzz-packed
    corpus=packed-corpus
    ;;
fmf)
    program=fuzz-fmf
    corpus=fmf-corpus
    ;;
*)
    echo "usage: run-libfuzzer-file-layer.sh packed|fmf [libFuzzer options...]" >&2
    exit 2
    ;;
esac
shift
exec "$here/../../../support/run-fuzzer.sh" "$program" "$here/$corpus" "$@"
