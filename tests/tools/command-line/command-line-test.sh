#!/usr/bin/env bash
# Every tool keeps the command-line conventions a script relies on: --help and
# -h print the usage to standard output and exit 0; no argument, or a word
# beginning with "-" in a file's place, prints the usage to standard error
# and exits 2 (and is never taken for a file); a missing file exits 1 with
# one line naming it. Every program of tools/ has its row.
# Usage: command-line-test.sh <bin dir> <tools source dir>
set -uo pipefail
. "$(dirname "$0")/../../support/game-switches.sh"
bin=$(cd "$1" && pwd)
sources=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
cd "$work/run"
failed=0
fail() {
    echo "FAILED: $*" >&2
    failed=1
}

# Each tool with a command line naming a missing file, FILE standing for it.
rows=(
    "tarvik-pack|out.dat FILE"
    "tarvik-cat|--mode 1 FILE"
    "tone-synth|FILE/out.wav freq=440"
    "sound-maker|effect FILE out.wav"
    "nml-tool|check FILE"
    "save-tool|decode FILE out.txt"
    "fmf-tool|dump FILE.fmf"
    "texture-painter|FILE out.tga"
    "map-view|FILE world/field --shot out.bmp"
    "shape-dump|FILE"
    "data-check|FILE"
    "battle-sim|. FILE --seed -3"
)

# Runs the tool with the words; $code, $out and $err hold what it gave.
run() {
    local tool=$1
    shift
    "$bin/$tool" "$@" >"$work/out" 2>"$work/err" </dev/null
    code=$?
    out=$(cat "$work/out")
    err=$(cat "$work/err")
}
# The outcome of the last run: the code and which stream got the usage.
expectUsage() {
    local tool=$1 code_wanted=$2 stream=$3 words=$4
    [[ $code == "$code_wanted" ]] || fail "$tool $words exits $code, not $code_wanted: $err"
    local shown=$out silent=$err
    if [[ $stream == err ]]; then
        shown=$err
        silent=$out
    fi
    [[ $shown == "usage: $tool "* && $shown == *"exit: 0 "* ]] ||
        fail "$tool $words does not print its usage and exit codes to standard $stream: $shown"
    [[ -z $silent ]] || fail "$tool $words writes to the other stream too: $silent"
}

listed=()
for row in "${rows[@]}"; do
    tool=${row%%|*}
    read -r -a missing <<<"${row#*|}"
    listed+=("$tool")
    for help in --help -h; do
        run "$tool" "$help"
        expectUsage "$tool" 0 out "$help"
        # After words that would be read otherwise, too.
        run "$tool" "${missing[@]//FILE/missing-file}" "$help"
        expectUsage "$tool" 0 out "... $help"
    done
    run "$tool"
    expectUsage "$tool" 2 err "(no argument)"
    run "$tool" --bogus
    expectUsage "$tool" 2 err "--bogus"
    # A word beginning with "-" in the file's place is no file.
    run "$tool" "${missing[@]//FILE/-x}"
    expectUsage "$tool" 2 err "${missing[*]//FILE/-x}"

    run "$tool" "${missing[@]//FILE/missing-file}"
    [[ $code == 1 ]] || fail "$tool ${missing[*]//FILE/missing-file} exits $code, not 1: $err"
    [[ -z $out ]] || fail "$tool: a missing file writes to standard output: $out"
    [[ $(wc -l <"$work/err") == 1 && $err == *missing-file* ]] ||
        fail "$tool: a missing file does not give one line naming it: $err"
done

# A file larger than the game reads of its kind is refused rather than read
# as if it were fine: exit 1 with one line naming the file and the limit. The
# files are sparse, and stand outside the run folder.
mkdir "$work/big"
oversize=(
    "nml-tool|check FILE|big.txt|16777216"
    "shape-dump|FILE|big.txt|16777216"
    "save-tool|decode FILE out.txt|big.dat|1048576"
    "save-tool|encode FILE out.dat|big.txt|16777216"
    "fmf-tool|dump FILE|big.fmf|16777216"
    "fmf-tool|make FILE out.fmf|big.txt|16777216"
)
for row in "${oversize[@]}"; do
    IFS='|' read -r tool words name limit <<<"$row"
    big="$work/big/$name"
    for size in "$limit" $((limit + 1)); do
        rm -f "$big"
        truncate -s "$size" "$big"
        read -r -a command <<<"${words//FILE/$big}"
        run "$tool" "${command[@]}"
        if ((size > limit)); then
            [[ $code == 1 && $(wc -l <"$work/err") == 1 && $err == *"$big"*"larger than the $limit bytes"* ]] ||
                fail "$tool ${command[*]} of $size bytes does not refuse it in one line naming it and $limit: $code $err"
        else
            [[ $err != *"larger than the"* ]] || fail "$tool ${command[*]} refuses a file of exactly $limit bytes: $err"
        fi
    done
done
rm -rf "$work/big"

# No run left a file behind, one named after an option least of all.
left=$(find . -mindepth 1)
[[ -z $left ]] || fail "the runs left files: $left"

# Every program the tools' folders build has its row.
for tool in $(sed -n 's/^add_executable(\([^ ]*\) .*/\1/p' "$sources"/*/CMakeLists.txt); do
    [[ " ${listed[*]} " == *" $tool "* ]] || fail "$tool has no row"
done
((failed == 0)) && echo "tools' command lines: all checks passed"
exit $failed
