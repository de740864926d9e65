#!/usr/bin/env bash
# Builds the C libraries of the browser build (SDL2, SDL2_mixer, freetype,
# SDL2_ttf, mbedtls, SQLite, GoogleTest) as static wasm libraries with Debian's
# emscripten, from Debian's own source packages: emscripten's ports download
# from hosts we cannot reach, and nothing third-party lives in the repository.
# Built once, then reused while the versions and build options stand.
set -euo pipefail

usage() {
  cat <<EOF
Usage: tools/web-deps.sh [--force]

Builds SDL2, SDL2_mixer, freetype, SDL2_ttf, mbedtls, SQLite and GoogleTest
with emscripten into \$ROLVEX_WEB_DEPS/prefix (include/, lib/, lib/cmake/,
lib/pkgconfig/). Sources come from Debian's source packages through apt.
Exits at once when the prefix's stamp matches this script's versions and
options.

  --force    rebuild even when the stamp matches
  -h, --help show this help

Environment:
  ROLVEX_WEB_DEPS  work folder (default: <repo>/build/web-deps)

The libraries are configured with a writable emscripten cache of their own
(EM_CACHE=\$ROLVEX_WEB_DEPS/em-cache, EM_FROZEN_CACHE= empty); the game
links against Debian's prebuilt one, of the same emscripten and headers.
emcc needs NODE_PATH=/usr/share/nodejs. The browser build must link
libSDL2_mixer.a by path (emcc reads -lSDL2_mixer as its port) and add
-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['\$autoResumeAudioContext','\$dynCall'],
which SDL2's audio needs and emcc adds only for its own port.
EOF
}

force=0
case "${1:-}" in
  -h | --help) usage; exit 0 ;;
  --force) force=1 ;;
  '') ;;
  *) echo "web-deps: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
esac

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps=$(realpath -m "${ROLVEX_WEB_DEPS:-$repo/build/web-deps}")
prefix=$deps/prefix
src=$deps/src
work=$deps/build
logs=$deps/logs
stamp=$prefix/.stamp
jobs=$(nproc)

# Debian's emscripten ships a frozen, read-only cache. Our own cache, filled
# on first use (a few minutes for the system libraries), keeps builds
# independent of system state; the game build must use the same one.
export EM_CACHE=$deps/em-cache
export EM_FROZEN_CACHE=
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}  # where Debian puts acorn, which emcc needs

# Debian's source packages with the upstream versions they must hold, and
# the libraries a finished build leaves in lib/.
packages=(libsdl2 libsdl2-mixer freetype libsdl2-ttf mbedtls sqlite3)
declare -A want=(
  [libsdl2]=2.26.5 [libsdl2-mixer]=2.6.2 [freetype]=2.12.1 [libsdl2-ttf]=2.20.1
  [mbedtls]=2.28.3 [sqlite3]=3.40.1 [googletest]=1.12.1
)
libs=(libSDL2.a libSDL2_mixer.a libfreetype.a libSDL2_ttf.a libmbedtls.a libmbedx509.a
      libmbedcrypto.a libsqlite3.a libgtest.a libgtest_main.a libgmock.a libgmock_main.a)
gtest_src=/usr/src/googletest

opt="-O2 -DNDEBUG"
cmake_common=(
  -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release
  "-DCMAKE_C_FLAGS_RELEASE=$opt" "-DCMAKE_CXX_FLAGS_RELEASE=$opt"
  "-DCMAKE_INSTALL_PREFIX=$prefix" -DCMAKE_INSTALL_LIBDIR=lib
  # Emscripten's toolchain only searches under root paths; the sysroot's own
  # SDL2 config would pull in the SDL port, so ours comes first.
  "-DCMAKE_FIND_ROOT_PATH=$prefix" "-DCMAKE_PREFIX_PATH=$prefix"
  -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
)

die() { echo "web-deps: error: $*" >&2; exit 1; }

# Runs a command with its output in a log, showing the log's end on failure.
logged() {
  local log=$1; shift
  if ! "$@" >>"$log" 2>&1; then
    echo "web-deps: error: '$*' failed; last lines of $log:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
}

cmake_lib() {  # name source-dir cmake-args...
  local name=$1 dir=$2; shift 2
  local build=$work/$name log=$logs/$name.log
  logged "$log" emcmake cmake -S "$dir" -B "$build" "${cmake_common[@]}" "$@"
  logged "$log" cmake --build "$build" -j "$jobs"
  logged "$log" cmake --install "$build"
}

# Fails when a dependent library's CMake found something other than our own
# build (such as the sysroot's SDL2 config, which means the SDL port).
expect_cache() {  # build-name variable expected-value
  local got
  got=$(sed -n "s/^$2:[A-Z]*=//p" "$work/$1/CMakeCache.txt")
  [ "$got" = "$3" ] || die "$1: CMake used $2='$got', expected '$3'"
}

build_sdl2() {
  cmake_lib sdl2 "${srcdirs[libsdl2]}" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_ATOMIC=OFF -DSDL_LOADSO=OFF \
    -DSDL_CCACHE=OFF -DSDL2_DISABLE_UNINSTALL=ON
  grep -q '^#define SDL_THREADS_DISABLED 1' "$prefix/include/SDL2/SDL_config.h" \
    || die "SDL2 was built with threads"
}

build_freetype() {
  cmake_lib freetype "${srcdirs[freetype]}" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_mbedtls() {
  cmake_lib mbedtls "${srcdirs[mbedtls]}" \
    -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DMBEDTLS_FATAL_WARNINGS=OFF \
    -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DUSE_SHARED_MBEDTLS_LIBRARY=OFF
}

build_sqlite3() {
  # The amalgamation is generated by host tools (tclsh, gcc); only the
  # result is compiled for wasm.
  local build=$work/sqlite3 log=$logs/sqlite3.log
  mkdir -p "$build"
  (cd "$build" && logged "$log" "${srcdirs[sqlite3]}/configure" --disable-tcl \
    && logged "$log" make -j "$jobs" sqlite3.c sqlite3.h)
  logged "$log" emcc $opt -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  logged "$log" emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$prefix/include/"
}

build_sdl2_ttf() {
  cmake_lib sdl2_ttf "${srcdirs[libsdl2-ttf]}" \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    "-DSDL2_DIR=$prefix/lib/cmake/SDL2"
  expect_cache sdl2_ttf SDL2_DIR "$prefix/lib/cmake/SDL2"
  expect_cache sdl2_ttf FREETYPE_LIBRARY_RELEASE "$prefix/lib/libfreetype.a"
}

build_sdl2_mixer() {
  cmake_lib sdl2_mixer "${srcdirs[libsdl2-mixer]}" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
    "-DSDL2_DIR=$prefix/lib/cmake/SDL2"
  expect_cache sdl2_mixer SDL2_DIR "$prefix/lib/cmake/SDL2"
}

build_googletest() {
  cmake_lib googletest "$gtest_src" \
    -Dgtest_disable_pthreads=ON -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON \
    -DCMAKE_CXX_FLAGS=-fexceptions
}

# What the stamp records: versions, compiler, and a hash of the build steps
# (declare -f prints them without comments, so comment edits don't rebuild).
stamp_text() {
  local pkg
  for pkg in "${packages[@]}" googletest; do echo "$pkg=${want[$pkg]}"; done
  echo "emcc=$({ emcc --version 2>/dev/null || echo none; } | head -n 1)"
  echo "options=$({ printf '%s\n' "$opt" "${cmake_common[@]}" "${libs[@]}"
    declare -f cmake_lib build_sdl2 build_freetype build_mbedtls build_sqlite3 \
      build_sdl2_ttf build_sdl2_mixer build_googletest; } | sha256sum | cut -d' ' -f1)"
}

up_to_date() {
  local lib
  [ -f "$stamp" ] && [ "$(grep -v '^#' "$stamp")" = "$(stamp_text)" ] || return 1
  for lib in "${libs[@]}"; do [ -f "$prefix/lib/$lib" ] || return 1; done
}

if [ "$force" = 0 ] && up_to_date; then
  echo "web-deps: libraries in $prefix are up to date"
  exit 0
fi

start=$SECONDS
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

# A temporary deb-src entry for the mirror and suites apt already uses.
apt_src=
remove_apt_src() { [ -z "$apt_src" ] || "${sudo[@]}" rm -f "$apt_src"; }
trap remove_apt_src EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  apt_src=/etc/apt/sources.list.d/rolvex-web-src.sources
  sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    | "${sudo[@]}" tee "$apt_src" >/dev/null
elif grep -qs '^deb ' /etc/apt/sources.list; then
  apt_src=/etc/apt/sources.list.d/rolvex-web-src.list
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list | "${sudo[@]}" tee "$apt_src" >/dev/null
else
  die "found no Debian apt source to add a deb-src entry for"
fi

rm -rf "$src" "$work" "$prefix" "$logs"
rm -rf "$EM_CACHE/ports"
mkdir -p "$src" "$work" "$prefix/include" "$prefix/lib" "$logs" "$EM_CACHE"
echo "web-deps: fetching Debian sources (logs in $logs)"
logged "$logs/apt.log" "${sudo[@]}" apt-get update

# Tools the build needs, as command:package.
missing=()
for tool in emcc:emscripten cmake:cmake make:make cc:gcc tclsh:tcl node:nodejs dpkg-source:dpkg-dev; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
[ -f "$gtest_src/CMakeLists.txt" ] || missing+=(googletest)
if [ "${#missing[@]}" -gt 0 ]; then
  echo "web-deps: installing ${missing[*]}"
  logged "$logs/apt.log" "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

(cd "$src" && logged "$logs/apt.log" apt-get source "${packages[@]}")

# Upstream part of a Debian version: no epoch, revision or +dfsg/~ suffix.
upstream() { local v=${1#*:}; v=${v%-*}; v=${v%%+*}; echo "${v%%~*}"; }

declare -A debver=() srcdirs=()
for pkg in "${packages[@]}"; do
  dsc=$(compgen -G "$src/${pkg}_*.dsc" | head -n 1) || die "apt-get source left no $pkg .dsc in $src"
  debver[$pkg]=$(sed -n 's/^Version: //p' "$dsc" | head -n 1)
  [ "$(upstream "${debver[$pkg]}")" = "${want[$pkg]}" ] \
    || die "Debian offers $pkg ${debver[$pkg]}, this script pins ${want[$pkg]}; update the pin and check the build options"
  v=${debver[$pkg]#*:}
  srcdirs[$pkg]=$src/$pkg-${v%-*}
  [ -d "${srcdirs[$pkg]}" ] || die "apt-get source left no unpacked $pkg at ${srcdirs[$pkg]}"
done
gtest_ver=$(sed -n 's/^set(GOOGLETEST_VERSION \(.*\))$/\1/p' "$gtest_src/CMakeLists.txt")
[ "$gtest_ver" = "${want[googletest]}" ] \
  || die "$gtest_src holds googletest '$gtest_ver', this script pins ${want[googletest]}"

for step in sdl2:libsdl2 freetype:freetype mbedtls:mbedtls sqlite3:sqlite3 \
            sdl2_ttf:libsdl2-ttf sdl2_mixer:libsdl2-mixer googletest:googletest; do
  name=${step%%:*} pkg=${step#*:}
  t=$SECONDS
  "build_$name"
  printf 'web-deps: %-11s %-8s %4ss\n' "$name" "${want[$pkg]}" "$((SECONDS - t))"
done

for lib in "${libs[@]}"; do
  [ -f "$prefix/lib/$lib" ] || die "the build left no $prefix/lib/$lib"
done
# The ports would download; none may have been asked for.
if grep -rlsE 'USE_SDL|USE_FREETYPE|USE_SQLITE' "$prefix/lib/cmake" "$prefix/lib/pkgconfig"; then
  die "installed package files above refer to emscripten ports"
fi
[ ! -e "$EM_CACHE/ports" ] || die "something asked for an emscripten port ($EM_CACHE/ports)"

# A C program referencing every C library must link: catches a missing
# dependency (zlib in freetype, say) or thread-compiled objects.
cat >"$work/link-check.c" <<'EOF'
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <mbedtls/aes.h>
#include <sqlite3.h>
int main(void) {
  mbedtls_aes_context aes;
  mbedtls_aes_init(&aes);
  sqlite3 *db = 0;
  int ok = SDL_Init(0) == 0 && TTF_Init() == 0 && Mix_Init(MIX_INIT_OGG) == MIX_INIT_OGG
           && sqlite3_open(":memory:", &db) == SQLITE_OK;
  return ok ? 0 : 1;
}
EOF
# Linked by path: emcc takes -lSDL2_mixer as a request for its SDL2_mixer port.
logged "$logs/link-check.log" emcc -O2 "$work/link-check.c" -o "$work/link-check.js" \
  -I"$prefix/include" -I"$prefix/include/SDL2" \
  "$prefix"/lib/{libSDL2_mixer,libSDL2_ttf,libfreetype,libSDL2,libmbedcrypto,libsqlite3}.a

cat >"$deps/env.sh" <<EOF
# Source this before building the game for the browser: same cache and prefix,
# and NODE_PATH so emcc's JS optimizer finds Debian's acorn.
# Link libSDL2_mixer.a by path (emcc reads -lSDL2_mixer as its port) and add
# -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=['\$autoResumeAudioContext','\$dynCall']:
# SDL2's audio calls them, and emcc adds them only for its own SDL2 port.
export EM_CACHE='$EM_CACHE'
export EM_FROZEN_CACHE=
export NODE_PATH='$NODE_PATH'
export ROLVEX_WEB_DEPS='$deps'
EOF

{ stamp_text
  for pkg in "${packages[@]}"; do echo "# $pkg Debian source ${debver[$pkg]}"; done
  echo "# googletest from $gtest_src $gtest_ver"
} >"$stamp"
echo "web-deps: done in $((SECONDS - start))s; prefix $prefix"
