#!/usr/bin/env bash
# Builds a fuzz program of the fuzz preset (build-fuzzer.sh) and runs it under
# clang's libFuzzer over its corpus folder. New inputs go to a scratch folder,
# build/fuzz/<program>/corpus, and an input that failed is left in
# build/fuzz/<program>/ (crash-*, timeout-*, ...): copy it into the corpus
# folder under a name that says what it broke, so that the replay test keeps
# it. Usage: run-fuzzer.sh <program> <corpus folder> [libFuzzer options...]
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
program=$1
corpus=$2
shift 2
path=$("$repo/tests/support/build-fuzzer.sh" "$program")
scratch=$repo/build/fuzz/$program
mkdir -p "$scratch/corpus"
exec "$path" -artifact_prefix="$scratch/" "$scratch/corpus" "$corpus" "$@"
