#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with.
# Safe to run again: only what is missing is installed, and the package
# lists are refreshed once, only when something has to be installed.
# With --fuzz, clang and its libFuzzer runtime too (the fuzz preset).
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libepoxy-dev libgl-dev libgl1-mesa-dri libegl1
    libfreetype-dev libfontconfig-dev fonts-ipafont-gothic
    libvorbis-dev libogg-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    zlib1g-dev liblz4-dev xvfb xauth
)
if [[ "${1:-}" == "--fuzz" ]]; then
    packages+=(clang libclang-rt-14-dev)
fi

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
