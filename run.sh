#!/usr/bin/env bash
# Installs what is missing of the game's packages, builds the release tree,
# lays out the run folder (build/run) and starts the game there. Arguments go
# to the game.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
bash scripts/make-run-folder.sh build/release build/run

cd build/run
exec ../release/bin/game "$@"
