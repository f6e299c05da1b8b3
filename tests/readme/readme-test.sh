#!/usr/bin/env bash
# Every command of the README's "Looking into the data" section (its indented
# lines) runs as written and in order from a copy of a run folder laid out by
# scripts/make-run-folder.sh, in a tree shaped as ./run.sh leaves it: the
# tools in build/release/bin, the run folder build/run, the sources in data/.
# Every program of tools/ has an example.
# Usage: readme-test.sh <README.md> <data dir> <bin dir> <run folder> <tools source dir>
set -euo pipefail
. "$(dirname "$0")/../support/game-switches.sh"
readme=$1
data=$2
bin=$3
run=$4
sources=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

awk '/^## Looking into the data$/ { on = 1; next } /^## / { on = 0 } on && /^    [^ ]/ { print substr($0, 5) }' \
    "$readme" >"$work/examples.sh"
[[ $(head -n 1 "$work/examples.sh") == "cd build/run" ]] || fail "the examples do not begin in build/run"
for tool in $(sed -n 's/^add_executable(\([^ ]*\) .*/\1/p' "$sources"/*/CMakeLists.txt); do
    grep -q "^\.\./release/bin/$tool " "$work/examples.sh" || fail "no example runs $tool"
done

mkdir -p "$work/tree/build/release" "$work/home"
ln -s "$(cd "$bin" && pwd)" "$work/tree/build/release/bin"
ln -s "$(cd "$data" && pwd)" "$work/tree/data"
cp -a "$run" "$work/tree/build/run"
cd "$work/tree"
# Offscreen and silent, and nothing written to the user's own folders.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TARVIK_NO_MESSAGE_BOX=1
export HOME="$work/home" XDG_CACHE_HOME="$work/home/cache"
if ! bash -euo pipefail -x "$work/examples.sh" >"$work/log" 2>&1; then
    tail -n 30 "$work/log" >&2
    fail "an example of the README stops (its command is the last + line above)"
fi
echo "README: $(wc -l <"$work/examples.sh") examples run"
