#!/usr/bin/env bash
# Installs the build tree into an empty prefix, as `cmake --install` does for a user.
# Usage: install.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
rm -rf "$prefix"
env -u DESTDIR cmake --install "$build" --prefix "$prefix"
