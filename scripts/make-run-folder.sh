#!/usr/bin/env bash
# Lays out the folder the game runs in: the game writes "config.ini",
# "savedata/" and "snapshot/" there.
# Usage: make-run-folder.sh <build dir> <run dir>
set -euo pipefail
build_dir=$1
run_dir=$2
mkdir -p "$run_dir/savedata" "$run_dir/snapshot"
