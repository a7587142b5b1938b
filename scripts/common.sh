# shellcheck shell=bash
# Shared by scripts/run and scripts/test: install what is missing, then configure and build into build/.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${TESSARA_BUILD_DIR:-$ROOT/build}"
PACKAGE_LIST="$ROOT/scripts/packages.txt"
# A copy of the package list as it was when every package on it was last found installed.
PACKAGES_STAMP="$BUILD_DIR/.packages-checked"

# install_packages [--once]: installs the packages of the list that are missing. With --once nothing is checked
# while the list is the one recorded in the stamp, that is when it was checked complete before.
install_packages() {
    if [ "${1:-}" = "--once" ] && [ -f "$PACKAGES_STAMP" ] && cmp -s "$PACKAGE_LIST" "$PACKAGES_STAMP"; then
        return 0
    fi
    local wanted missing=()
    mapfile -t wanted < <(grep -v '^#' "$PACKAGE_LIST" | sed '/^$/d')
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
    mkdir -p "$BUILD_DIR"
    cp "$PACKAGE_LIST" "$PACKAGES_STAMP.new"
    mv -f "$PACKAGES_STAMP.new" "$PACKAGES_STAMP"
}

# True when the build folder is configured for Ninja with every -DNAME=VALUE option given.
is_configured() {
    local cache="$BUILD_DIR/CMakeCache.txt" option name value
    [ -f "$BUILD_DIR/build.ninja" ] && [ -f "$cache" ] || return 1
    for option in "$@"; do
        name="${option#-D}"
        value="${name#*=}"
        name="${name%%=*}"
        grep -qxF -e "$name:BOOL=$value" -e "$name:STRING=$value" -e "$name:UNINITIALIZED=$value" "$cache" || return 1
    done
}

# build_project [-DNAME=VALUE...] [-- TARGET...]: configures when the build folder is new or set up with other
# options, then builds the targets (all without any). When nothing changed this is Ninja's quick no-op; Ninja runs
# CMake again by itself when a CMakeLists.txt changed.
build_project() {
    local options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) targets=()
    while [ "$#" -gt 0 ]; do
        if [ "$1" = "--" ]; then
            shift
            targets=("$@")
            break
        fi
        options+=("$1")
        shift
    done
    if ! is_configured "${options[@]}"; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja "${options[@]}" >/dev/null
    fi
    # Ninja itself rather than "cmake --build": one program less to start on every call.
    ninja -C "$BUILD_DIR" -j"$(nproc)" "${targets[@]}"
}
