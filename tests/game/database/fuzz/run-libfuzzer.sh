#!/usr/bin/env bash
# Runs the database tables' fuzz program under clang's libFuzzer on its corpus
# (tests/support/run-fuzzer.sh builds it in the fuzz preset first). An
# input's first byte chooses the document it replaces (DatabaseFuzzTarget.cpp).
# Usage: run-libfuzzer.sh [libFuzzer options...]   e.g. -max_total_time=60
# Copy an input that failed into corpus/ so that DatabaseFuzzReplayTest keeps it.
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../../../support/run-fuzzer.sh" fuzz-database "$here/corpus" "$@"
