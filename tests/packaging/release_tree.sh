#!/usr/bin/env bash
# Configures and builds the release preset, without its tests, in its own
# folder: the tree that the package and hardening tests examine. Later runs
# rebuild only what changed. JOBS compilers at most, the processors that
# CTest counts for this test, so that a parallel CTest run keeps to its share.
# Usage: release_tree.sh SOURCE_DIR TREE JOBS [CMAKE_OPTION...]
set -euo pipefail
source_dir=$1 tree=$2 jobs=$3
shift 3
cd "$source_dir"
cmake --preset release -B "$tree" -DBUILD_TESTING=OFF "$@" >"$tree.configure.log" 2>&1 ||
    { cat "$tree.configure.log"; exit 1; }
cmake --build "$tree" --parallel "$jobs"
