#!/usr/bin/env bash
# Every tool keeps the command-line conventions a script relies on: --help and
# -h print the usage to standard output and exit 0; no argument, or a word
# beginning with "-" in a file's place, prints the usage to standard error
# and exits 2 (and is never taken for a file); a missing file exits 1 with
# one line naming it, and so does a damaged file of the kind it reads, the
# line its last on standard error, whatever the game's log wrote before it,
# and its output left unwritten. Every program of tools/ has its rows.
# Usage: command-line-test.sh <bin dir> <tools source dir> <run tree>
set -uo pipefail
. "$(dirname "$0")/../../support/game-switches.sh"
bin=$(cd "$1" && pwd)
sources=$(cd "$2" && pwd)
tree=$(cd "$3" && pwd)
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

# A number of the command line is read whole, within the range of what it
# stands for, or refused in a line naming that range, then the usage (exit
# 2): a spelling that would read as another value least of all.
badValues=(
    "tarvik-cat|--mode 3 x.txt|tarvik-cat: --mode is a whole number 0 to 2, not 3"
    "battle-sim|$tree x.txt --load 4294967296|battle-sim: --load is a whole number 0 to 23, not 4294967296"
    "battle-sim|$tree x.txt --seed 1x|battle-sim: --seed is a whole number -2147483648 to 2147483647, not 1x"
    "tone-synth|out.wav freq=4294967736|tone-synth: freq is a whole number 1 to 20000, not 4294967736"
    "map-view|$tree --scene 草原 ロウネ@0,7,2|map-view: ROW is a whole number 0 to 2, not 7 in ロウネ@0,7,2"
)
for row in "${badValues[@]}"; do
    IFS='|' read -r tool words line <<<"$row"
    read -r -a words <<<"$words"
    run "$tool" "${words[@]}"
    [[ $code == 2 && $(head -n 1 "$work/err") == "$line" && $(sed -n 2p "$work/err") == "usage: $tool "* && -z $out ]] ||
        fail "$tool ${words[*]} is not refused as \"$line\" and the usage: $code $err"
done

# A file larger than the game reads of its kind is refused rather than read
# as if it were fine: exit 1 with one line naming the file and the limit. The
# files are sparse, and stand outside the run folder. A source of data/ is
# held to a document's size. The rows marked "over" leave out the file of
# exactly the limit, which is read whole, where that costs seconds.
mkdir "$work/big"
oversize=(
    "nml-tool|check FILE|big.txt|16777216"
    "shape-dump|FILE|big.txt|16777216"
    "save-tool|decode FILE out.txt|big.dat|1048576"
    "save-tool|encode FILE out.dat|big.txt|16777216"
    "fmf-tool|dump FILE|big.fmf|16777216"
    "fmf-tool|make FILE out.fmf|big.txt|16777216"
    "battle-sim|$tree FILE|big.txt|16777216|over"
    "sound-maker|effect FILE out.wav|big.sesrc|16777216|over"
    "texture-painter|FILE out.tga|big.texsrc|16777216|over"
    "tarvik-pack|out.dat $work/big|big.ogg|67108864|over"
)
for row in "${oversize[@]}"; do
    IFS='|' read -r tool words name limit over <<<"$row"
    big="$work/big/$name"
    sizes=("$limit" $((limit + 1)))
    [[ -z $over ]] || sizes=($((limit + 1)))
    for size in "${sizes[@]}"; do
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
    rm -f "$big"
done
rm -rf "$work/big"

# A tool that reads the game's folder as the game does refuses a file there
# that the game would pass over, and serve from an archive in its place:
# map-view (and so battle-sim and every tool that runs the game's loaders)
# a map the archive holds too, tarvik-cat a plain file before the archives.
mkdir -p "$work/big/run"
cp -rs "$tree" "$work/big/tree"
rm "$work/big/tree/src/data/map/world/field.fmf"
truncate -s 16777217 "$work/big/tree/src/data/map/world/field.fmf" "$work/big/run/big.txt"
run map-view "$work/big/tree" world/field --shot "$work/big/out.bmp"
[[ $code == 1 && $(tail -n 1 "$work/err") == "map-view: src/data/map/world/field.fmf is larger than the 16777216 bytes"* &&
    ! -e $work/big/out.bmp ]] || fail "map-view shows a map larger than the game reads: $code $err"
code=$(
    cd "$work/big/run" && "$bin/tarvik-cat" big.txt >/dev/null 2>"$work/err"
    echo $?
)
[[ $code == 1 && $(tail -n 1 "$work/err") == "tarvik-cat: big.txt is larger than the 16777216 bytes"* ]] ||
    fail "tarvik-cat writes a file larger than the game reads: $code $(cat "$work/err")"
rm -rf "$work/big"

# Each tool with a damaged file of the kind it reads, made in $damaged (run
# trees of links to the test's own, each but for its damaged file), and the
# text of the line that names it; tone-synth, which reads no file, with the
# file its output's folder would be.
damaged=$work/damaged
mkdir -p "$damaged/pack"
# A run tree $damaged/NAME whose file at the path holds the bytes given
# (printf's %b).
damagedTree() {
    [[ -d $damaged/$1 ]] || cp -rs "$tree" "$damaged/$1"
    rm -f "$damaged/$1/$2"
    printf '%b' "$3" >"$damaged/$1/$2"
}
# A packed entry whose LZ stream is overwritten: the archive stands, the
# entry does not unpack.
printf 'abcabcabc%.0s' {1..200} >"$damaged/pack/text.txt"
"$bin/tarvik-pack" "$damaged/entry.dat" "$damaged/pack"
cp "$damaged/entry.dat" "$damaged/cut.dat"
printf '\xff%.0s' {1..40} | dd of="$damaged/cut.dat" bs=1 seek=4 conv=notrunc status=none
rm -rf "$damaged/pack"
mkdir "$damaged/pack"
: >"$damaged/pack/$(printf 'name\xf0\x9f\x98\x80.txt')"
echo "not a folder" >"$damaged/plain.txt"
printf 'shape=square freq=4294967736\n' >"$damaged/bad.sesrc"
printf 'element{ key value;\n' >"$damaged/open.txt"
echo "not a packed save" >"$damaged/bad.sav"
printf 'FMF_' >"$damaged/short.fmf"
printf 'size 4 x\n' >"$damaged/bad.texsrc"
printf 'width 4294967297\n' >"$damaged/bad.fmfsrc"
printf 'model{ name m; batch{ type rectPyramid;\n' >"$damaged/shape.txt"
printf 'battle{ start{ createEnemy{ name 野ネズミ; }\n' >"$damaged/cut-fight.txt"
damagedTree map src/data/map/world/field.fmf 'FMF_\x10\x00\x00\x00'
damagedTree races src/data/race.txt '// cut short\nrace{ name \x81'
damagedRows=(
    "tarvik-pack|out.dat $damaged/pack|name😀.txt"
    "tarvik-cat|--mode 2 --archive $damaged/cut.dat text.txt|( text.txt )"
    "tone-synth|$damaged/plain.txt/out.wav freq=440|plain.txt/out.wav"
    "sound-maker|effect $damaged/bad.sesrc out.wav|bad.sesrc: line 1: freq is a whole number 1 to 20000, not 4294967736"
    "nml-tool|check $damaged/open.txt|open.txt:1: element is never closed"
    "save-tool|decode $damaged/bad.sav out.txt|bad.sav"
    "fmf-tool|dump $damaged/short.fmf|short.fmf"
    "fmf-tool|make $damaged/bad.fmfsrc out.fmf|bad.fmfsrc: line 1: 'width' is a whole number 0 to 16777216, not 4294967297"
    "texture-painter|$damaged/bad.texsrc out.tga|bad.texsrc: line 1: HEIGHT is a whole number 0 to 1000000, not x"
    "map-view|$damaged/map world/field --shot out.bmp|map-view: src/data/map/world/field.fmf: "
    "shape-dump|$damaged/shape.txt|shape.txt: the document does not parse"
    "data-check|$damaged/races|data-check: src/data/race.txt line 2: "
    "battle-sim|$tree $damaged/cut-fight.txt|battle-sim: $damaged/cut-fight.txt line 1: must close tag"
)
damagedListed=()
for row in "${damagedRows[@]}"; do
    IFS='|' read -r tool words named <<<"$row"
    damagedListed+=("$tool")
    read -r -a words <<<"$words"
    run "$tool" "${words[@]}"
    [[ $code == 1 ]] || fail "$tool: a damaged file exits $code, not 1: $err"
    [[ $(tail -n 1 "$work/err") == *"$named"* ]] ||
        fail "$tool: the last line on standard error does not name the damaged file (\"$named\"): $err"
done
rm -rf "$damaged"

# A shot that map-view does not write, into a folder that is not there or
# cut off by the end of the run, is no picture shown.
for stop in "" 1; do
    TARVIK_STOP_AFTER_FRAMES=$stop run map-view "$tree" world/field --shot "$work/none/out.bmp"
    [[ $code == 1 && $(tail -n 1 "$work/err") == "map-view: "*"$work/none/out.bmp"* ]] ||
        fail "map-view: a shot not written${stop:+ (stopped after $stop frame)} exits $code: $err"
done

# No run left a file behind, one named after an option least of all.
left=$(find . -mindepth 1)
[[ -z $left ]] || fail "the runs left files: $left"

# Every program the tools' folders build has its rows.
for tool in $(sed -n 's/^add_executable(\([^ ]*\) .*/\1/p' "$sources"/*/CMakeLists.txt); do
    [[ " ${listed[*]} " == *" $tool "* ]] || fail "$tool has no row"
    [[ " ${damagedListed[*]} " == *" $tool "* ]] || fail "$tool has no damaged-input row"
done
((failed == 0)) && echo "tools' command lines: all checks passed"
exit $failed
