#!/usr/bin/env bash
# Installs what is missing, builds the test tree (Debug with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh
cmake --preset test
cmake --build --preset test -j "$(nproc)"

export TARVIK_NO_MESSAGE_BOX=1
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
temp=build/test/Testing/Temporary
rm -f "$temp/LastTestsFailed.log"
status=0
ctest --preset test -j "$(nproc)" "$@" || status=$?
[ "$status" -eq 0 ] && exit 0

# LeakSanitizer checks for leaks at exit under a tracer that stops every
# thread. Now and then, in a program whose GL driver threads are still
# winding down, that tracer crashes itself ("Tracer caught signal") after
# every test has passed. Such a program, and only such, is run once more;
# any other failure fails the run as it stands.
awk -v logfile="$temp/LastTest.log" '
    BEGIN {
        while ((getline line < logfile) > 0) {
            if (line ~ /^[0-9]+\/[0-9]+ Testing: /) { split(line, f, " "); name = f[3] }
            else if (line ~ /Tracer caught signal/) crashed[name] = 1
        }
    }
    { split($0, f, ":"); if (!(f[2] in crashed)) genuine = 1; print }
    END { exit genuine }
' "$temp/LastTestsFailed.log" >"$temp/TracerCrashes.log" || exit "$status"
echo "test.sh: rerunning the programs whose leak-check tracer crashed:"
sed 's/^[0-9]*:/  /' "$temp/TracerCrashes.log"
ctest --preset test --rerun-failed "$@"
