#!/usr/bin/env bash
# Installs the Debian packages Rolvex builds and tests with; does nothing
# when they are all there. Set ROLVEX_APT_UPDATED=1 to skip `apt-get update`.
# With --web, also the browser build's toolchain and the browser its test plays in.
set -euo pipefail
web=0
case "${1:-}" in
  --web) web=1 ;;
  -h | --help)
    echo "Usage: tools/install-deps.sh [--web]"
    echo "Installs the Debian packages of the build and its tests (--web: and of the browser build)."
    exit 0 ;;
  "") ;;
  *) echo "install-deps.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
esac
packages=(
  build-essential cmake ninja-build pkg-config git python3 openssl
  libglm-dev nlohmann-json3-dev libmbedtls-dev libsqlite3-dev libcli11-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libstb-dev
  libgl1-mesa-dri libegl-mesa0
  fonts-dejavu-core fonts-comfortaa fonts-font-awesome libfontconfig-dev fontconfig  # the interface's faces
  librsvg2-dev  # SVG sprites
  librsvg2-bin  # the icon drawn from the logo at build time (and the page's pictures)
  dpkg-dev appstream desktop-file-utils  # the Debian package: dpkg-shlibdeps, its metadata's checks
  sox  # checks what the game played into a file (SDL_AUDIODRIVER=disk)
  clang libclang-rt-14-dev  # the fuzz preset: clang and its libFuzzer runtime
  libc++-14-dev libc++abi-14-dev  # the libcxx preset: the standard library of the phones and browsers
)
if [ $web = 1 ]; then
  packages+=(
    emscripten  # the game compiled to WebAssembly; its tests run under node
    tcl  # tools/web-deps.sh: SQLite's amalgamation (dpkg-dev, above, fetches Debian's sources)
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
