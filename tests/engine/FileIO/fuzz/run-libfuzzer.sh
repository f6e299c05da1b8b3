#!/usr/bin/env bash
# Runs one of the file module's fuzz programs: "archive" (the archive table and
# entry reader) or "lz" (the LZ decompressor), under clang's libFuzzer on its corpus
# (tests/support/run-fuzzer.sh builds it in the fuzz preset first).
# Usage: run-libfuzzer.sh archive|lz [libFuzzer options...]
# Copy an input that failed into its corpus folder so that FuzzReplay keeps it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case "${1:-}" in
archive)
    program=fuzz-archive
    corpus=corpus/archive
    ;;
lz)
    program=fuzz-lz
    corpus=corpus/lz
    ;;
*)
    echo "usage: run-libfuzzer.sh archive|lz [libFuzzer options...]" >&2
    exit 2
    ;;
esac
shift
exec "$here/../../../support/run-fuzzer.sh" "$program" "$here/$corpus" "$@"
