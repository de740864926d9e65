#!/usr/bin/env bash
# Installs the Debian packages Rolvex builds and tests with; does nothing
# when they are all there. Set ROLVEX_APT_UPDATED=1 to skip `apt-get update`.
# With --web, also the browser build's toolchain and the browser its test plays in.
set -euo pipefail
web=0
[ "${1:-}" = "--web" ] && web=1
packages=(
  build-essential cmake ninja-build pkg-config git python3 openssl
  libglm-dev nlohmann-json3-dev libmbedtls-dev libsqlite3-dev libcli11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libstb-dev
  libgl1-mesa-dri libegl-mesa0
  fonts-comfortaa fonts-font-awesome fonts-dejavu-core librsvg2-dev  # interface faces and SVG sprites
  sox  # checks what the game played into a file (SDL_AUDIODRIVER=disk)
  clang libclang-rt-14-dev  # the fuzz preset: clang and its libFuzzer runtime
  libc++-14-dev libc++abi-14-dev  # the libcxx preset: the standard library of the phones and browsers
)
if [ $web = 1 ]; then
  packages+=(
    emscripten  # the game compiled to WebAssembly; its tests run under node
    dpkg-dev tcl  # tools/web-deps.sh: Debian's sources of the libraries, SQLite's amalgamation
    librsvg2-bin  # the page's pictures: each SVG drawn to PNG when the page is built
    chromium  # the page played in a real browser (tests/web)
  )
  # npm brings playwright-core; a machine's own node and npm (any packaging) will do.
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
[ "${ROLVEX_APT_UPDATED:-0}" = 1 ] || "${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
