# Shared by the scripts in this folder: installs the Debian packages named in
# the given lists under script/packages/ that are not yet installed.

install_packages() {
    local lists=() list
    for list in "$@"; do lists+=("$(dirname "${BASH_SOURCE[0]}")/packages/$list"); done
    local wanted missing=()
    wanted=$(sed -e 's/#.*//' "${lists[@]}" | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
    for pkg in $wanted; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local apt=(apt-get install -y --no-install-recommends "${missing[@]}")
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then
        apt-get update -q && DEBIAN_FRONTEND=noninteractive "${apt[@]}"
    elif command -v sudo >/dev/null 2>&1; then
        sudo apt-get update -q && sudo DEBIAN_FRONTEND=noninteractive "${apt[@]}"
    else
        echo "Missing packages; install them with:" >&2
        echo "  ${apt[*]}" >&2
        return 1
    fi
}

# BUILD_TESTING for the scripts that need no tests: ON where GoogleTest is
# installed, so that a release tree made by script/test keeps its tests, and
# OFF on a system without it.
release_testing() {
    if dpkg-query -W -f='${Status}' libgtest-dev 2>/dev/null | grep -q 'install ok installed'; then
        echo ON
    else
        echo OFF
    fi
}
