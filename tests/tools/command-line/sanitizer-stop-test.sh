#!/usr/bin/env bash
# A sanitizer's stop of a program of the test build exits with the README's
# code for it, 5, in the environment the tests run in (test.sh and the test
# preset give it), and never with a code a tool gives for an outcome of its
# own: a tool stopped by a fault would otherwise pass for one refusing its
# input.
# Usage: sanitizer-stop-test.sh <sanitizer-stop program>
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for row in "heap|heap-buffer-overflow" "undefined|signed integer overflow" "leak|detected memory leaks"; do
    kind=${row%%|*}
    report=${row#*|}
    "$program" "$kind" >/dev/null 2>"$work/err"
    code=$?
    if [[ $code != 5 ]]; then
        echo "FAILED: a sanitizer's stop on $kind exits $code, not 5 (run the tests through test.sh or ctest --preset test)" >&2
        failed=1
    fi
    grep -q "$report" "$work/err" || { echo "FAILED: no \"$report\" report for $kind" >&2; failed=1; }
done
((failed == 0)) && echo "sanitizer stops: all checks passed"
exit $failed
