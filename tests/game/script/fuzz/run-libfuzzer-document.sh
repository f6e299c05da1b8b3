#!/usr/bin/env bash
# Runs the script documents' fuzz program (loaded with the game's own
# command makers) under clang's libFuzzer on its corpus
# (tests/support/run-fuzzer.sh builds it in the fuzz preset first).
# Usage: run-libfuzzer-document.sh [libFuzzer options...]   e.g. -max_total_time=60
# Copy an input that failed into document-corpus/ so that ScriptDocumentFuzzReplayTest keeps it.
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../../../support/run-fuzzer.sh" fuzz-script-document "$here/document-corpus" "$@"
