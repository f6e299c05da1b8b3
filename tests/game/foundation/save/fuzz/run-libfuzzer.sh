#!/usr/bin/env bash
# Runs the save dialog's row fuzz program under clang's libFuzzer on its corpus
# (tests/support/run-fuzzer.sh builds it in the fuzz preset first).
# Usage: run-libfuzzer.sh [libFuzzer options...]   e.g. -max_total_time=60
# Copy an input that failed into corpus/ so that SaveRowsTest keeps it.
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../../../../support/run-fuzzer.sh" fuzz-save-row "$here/corpus" "$@"
