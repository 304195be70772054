#!/usr/bin/env bash
# Configures and builds the release preset, without its tests, in its own
# folder: the tree that the package and hardening tests examine. Later runs
# rebuild only what changed.
# Usage: release_tree.sh SOURCE_DIR TREE [CMAKE_OPTION...]
set -euo pipefail
source_dir=$1 tree=$2
shift 2
cd "$source_dir"
cmake --preset release -B "$tree" -DBUILD_TESTING=OFF "$@" >"$tree.configure.log" 2>&1 ||
    { cat "$tree.configure.log"; exit 1; }
cmake --build "$tree" --parallel "$(nproc)"
