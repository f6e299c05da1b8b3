#!/usr/bin/env bash
# Installs the Debian packages the project needs. Safe to run again: only
# what is missing is installed, and the package lists are refreshed once,
# only when something has to be installed.
# Usage: install-deps.sh [--tests] [--fuzz]
#   (none)   what ./run.sh needs to build and run the game and its tools
#   --tests  and what the test tree builds besides (./test.sh passes it)
#   --fuzz   and clang with its libFuzzer runtime (the fuzz preset)
set -euo pipefail

packages=(
    # The build.
    build-essential cmake ninja-build pkg-config
    # Window, input and sound; OpenGL through libepoxy, EGL, and Mesa's
    # drivers, llvmpipe among them where the machine has no GPU driver.
    libsdl2-dev libepoxy-dev libgl-dev libegl1 libgl1-mesa-dri
    # Text: FreeType draws the glyphs of the font fontconfig finds, IPA Gothic.
    libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
    # The music's Ogg Vorbis tracks, decoded by the game and encoded by sound-maker.
    libvorbis-dev libogg-dev
)
for flag in "$@"; do
    case "$flag" in
    --tests)
        # GoogleTest and GoogleMock for the suites, Google Benchmark for the
        # benchmarks the test tree builds and runs once, and zlib and lz4,
        # the file benchmark's references.
        packages+=(libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev liblz4-dev)
        ;;
    --fuzz)
        packages+=(clang libclang-rt-14-dev)
        ;;
    *)
        echo "usage: install-deps.sh [--tests] [--fuzz]" >&2
        exit 2
        ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$p")
    fi
done

if ((${#missing[@]} == 0)); then
    exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then
        SUDO=sudo
    else
        echo "install-deps: these packages are missing and root is needed: ${missing[*]}" >&2
        exit 1
    fi
else
    SUDO=
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
