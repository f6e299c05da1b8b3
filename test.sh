#!/usr/bin/env bash
# Installs what is missing (the game's packages and the tests'), builds the
# test tree (Debug with AddressSanitizer and UndefinedBehaviorSanitizer; every
# program of the tree, the benchmark and fuzz programs included) and runs
# every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh --tests
cmake --preset test
cmake --build --preset test -j "$(nproc)"

# None of the caller's game switches (TARVIK_*) reaches a test; each sets
# those it needs.
. tests/support/game-switches.sh
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# A sanitizer's stop exits 5, a code no program of the tree gives otherwise,
# so that a tool stopped by one is never taken for a tool refusing its input
# (1); the test preset appends the same to what it is given.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}:exitcode=5
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}:exitcode=5
# What the game and the GL driver cache (linked programs, compiled shaders)
# goes to a folder of the build tree, emptied for every run, never the user's
# own cache folder; the test preset names the same folder.
rm -rf build/test/cache
export XDG_CACHE_HOME="$PWD/build/test/cache"
ctest --preset test -j "$(nproc)" "$@"
