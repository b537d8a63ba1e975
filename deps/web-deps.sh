#!/usr/bin/env bash
# Builds the libraries of the browser build for WebAssembly with Debian's emscripten, each from the
# Debian source package named in deps/web-sources.txt, and installs them into one prefix:
#   deps/web-deps.sh            -> prints the prefix on its last line
# The sources come through `apt-get source` with a sources list and a lists folder of our own (the
# machine's apt configuration is left as it is). Everything lives under RALLYBEAT_WEB_CACHE
# (default ~/.cache/rallybeat-web): a library already built at its listed version is not built
# again, so a second run takes a second. emscripten's own ports download from the internet and are
# never used. The header-only libraries (nlohmann-json, glm, CLI11) are the host's Debian -dev
# packages, which hold no compiled code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=${RALLYBEAT_WEB_CACHE:-$HOME/.cache/rallybeat-web}
prefix=$cache/prefix
jobs=${RALLYBEAT_JOBS:-$(nproc)}
log_dir=$cache/logs
mkdir -p "$cache/apt/lists/partial" "$cache/apt/archives/partial" "$cache/src" "$cache/build" \
         "$cache/stamps" "$prefix/include" "$prefix/lib/pkgconfig" "$log_dir"

apt_private=(-o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts=-
             -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt"
             -o Dir::Cache::archives="$cache/apt/archives" -o APT::Sandbox::User=root)

# The machine's own Debian mirror, read from its apt configuration, with deb-src in place of deb.
write_sources_list() {
  local uris suites
  uris=$(grep -hE '^(URIs:|deb )' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources \
           /etc/apt/sources.list.d/*.list 2>/dev/null | grep -i debian | awk '{print $2}' |
           grep -v security | head -n1 || true)
  [ -n "$uris" ] || uris=http://deb.debian.org/debian
  suites=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  {
    echo "deb-src $uris $suites main"
    echo "deb-src $uris $suites-updates main"
    echo "deb-src ${uris%/debian}/debian-security $suites-security main"
  } > "$cache/apt/sources.list.new"
  if ! cmp -s "$cache/apt/sources.list.new" "$cache/apt/sources.list" 2>/dev/null; then
    mv "$cache/apt/sources.list.new" "$cache/apt/sources.list"
    rm -f "$cache/apt/lists.stamp"
  fi
}

update_lists_once() {
  [ -f "$cache/apt/lists.stamp" ] && return 0
  echo "web-deps: reading Debian's source lists" >&2
  apt-get "${apt_private[@]}" update -qq
  touch "$cache/apt/lists.stamp"
}

# Unpacks NAME=VERSION under src/ and prints its folder.
fetch_source() {
  local name=$1 version=$2 upstream dir
  upstream=${version#*:}; upstream=${upstream%-*}
  dir=$cache/src/$name-$upstream
  if [ ! -f "$dir/.unpacked-$version" ]; then
    update_lists_once
    rm -rf "$dir"
    (cd "$cache/src" && apt-get "${apt_private[@]}" source -qq "$name=$version" >"$log_dir/$name.source.log" 2>&1) || {
      echo "web-deps: apt-get source $name=$version failed (see $log_dir/$name.source.log);" \
           "the version in deps/web-sources.txt may have left the mirror" >&2
      exit 1
    }
    touch "$dir/.unpacked-$version"
  fi
  apply_patches "$name" "$dir"
  echo "$dir"
}

# Our patches of a source, deps/patches/NAME-*.patch, each applied once.
apply_patches() {
  local name=$1 dir=$2 patch
  for patch in "$root/deps/patches/$name"-*.patch; do
    [ -f "$patch" ] || continue
    [ -f "$dir/.patched-$(basename "$patch")" ] && continue
    patch -d "$dir" -p1 --forward --quiet < "$patch" >&2
    touch "$dir/.patched-$(basename "$patch")"
  done
}

# What a library's build depends on besides its version: the patches we apply to it.
patch_key() {
  { cat "$root/deps/patches/$1"-*.patch 2>/dev/null || true; } | sha256sum | cut -c1-12
}

flags="-O2"
cmake_web() {
  local src=$1 build=$2; shift 2
  emcmake cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DBUILD_TESTING=OFF "$@"
  cmake --build "$build" --parallel "$jobs"
  cmake --install "$build"
}

configure_web() {
  local src=$1 build=$2; shift 2
  mkdir -p "$build"
  # The scripts' config.sub does not know emscripten; a 32-bit Linux host has its type sizes and
  # makes configure cross-compile (emconfigure puts emcc in place of the compiler).
  (cd "$build" && CFLAGS="$flags" emconfigure "$src/configure" --host=i686-pc-linux-gnu --prefix="$prefix" \
     --disable-shared --enable-static PKG_CONFIG_LIBDIR="$PKG_CONFIG_LIBDIR" "$@" &&
   emmake make -j"$jobs" && emmake make install)
}

build_zlib() {
  (cd "$1" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" libz.a &&
   emmake make install)
}
build_libpng1.6() { cmake_web "$1" "$2" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF; }
build_freetype() {
  cmake_web "$1" "$2" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
    -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}
build_libsdl2() {
  # Single-threaded, like the rest of the browser build; the WebGL renderer, Web Audio and the
  # touch and pointer events are the emscripten back-end's own.
  cmake_web "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
}
build_libsdl2-ttf() { cmake_web "$1" "$2" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF; }
build_libsdl2-image() {
  local off=()
  for format in AVIF JPG JXL TIF WEBP SVG XCF XPM XV LBM PCX PNM QOI TGA GIF; do off+=("-DSDL2IMAGE_$format=OFF"); done
  cmake_web "$1" "$2" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_BMP=ON "${off[@]}"
}
# CMake cannot tell libogg's type sizes under emscripten; its configure script can.
build_libogg() { configure_web "$1" "$2"; }
build_libvorbis() { cmake_web "$1" "$2"; }
build_flac() {
  cmake_web "$1" "$2" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF \
    -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF -DWITH_AVX=OFF -DWITH_SSE=OFF
}
# Opus 1.3.1's CMake files are incomplete in its release; its configure script builds it.
build_opus() {
  configure_web "$1" "$2" --disable-doc --disable-extra-programs --disable-intrinsics --disable-rtcd \
    --disable-stack-protector
}
build_libsndfile() {
  cmake_web "$1" "$2" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_REGTEST=OFF -DENABLE_CPACK=OFF \
    -DENABLE_MPEG=OFF -DENABLE_EXTERNAL_LIBS=ON -DINSTALL_MANPAGES=OFF -DENABLE_PACKAGE_CONFIG=ON \
    -DINSTALL_PKGCONFIG_MODULE=ON
}
build_libsoxr() {
  cmake_web "$1" "$2" -DWITH_OPENMP=OFF -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_LSR_BINDINGS=OFF \
    -DWITH_CR32S=OFF -DWITH_CR64S=OFF -DWITH_VR32=OFF -DWITH_AVFFT=OFF -DWITH_PFFFT=ON
}
build_fftw3() {
  cmake_web "$1" "$2" -DENABLE_FLOAT=ON -DENABLE_THREADS=ON -DENABLE_OPENMP=OFF -DBUILD_TESTS=OFF
}
build_sqlite3() {
  # The amalgamation is made by the source tree's own Tcl scripts on the host, then compiled alone.
  # No threads in the browser build, and no extensions loaded from files.
  mkdir -p "$2"
  (cd "$2" && [ -f sqlite3.c ] || { "$1/configure" --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c >/dev/null; })
  emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=1 \
    -c "$2/sqlite3.c" -o "$2/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$2/sqlite3.o"
  cp "$2/sqlite3.h" "$1/src/sqlite3ext.h" "$prefix/include/" 2>/dev/null || cp "$2/sqlite3.h" "$prefix/include/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: SQLite\nDescription: SQL database engine\nVersion: %s\nLibs: -L${libdir} -lsqlite3\nCflags: -I${includedir}\n' \
    "$prefix" "${3%%-*}" > "$prefix/lib/pkgconfig/sqlite3.pc"
}
build_pugixml() { cmake_web "$1" "$2" -DPUGIXML_BUILD_TESTS=OFF; }

# Copied again only when the host's packages change, so the game's build does not see new headers.
copy_header_only_libraries() {
  local dir versions
  versions=$(dpkg-query -W nlohmann-json3-dev libglm-dev libcli11-dev 2>/dev/null | tr '\n' ' ')
  [ "$(cat "$cache/stamps/header-only" 2>/dev/null)" = "$versions" ] && return 0
  for dir in nlohmann glm CLI; do
    [ -d "/usr/include/$dir" ] || { echo "web-deps: /usr/include/$dir is missing (deps/debian-packages.txt)" >&2; exit 1; }
    rm -rf "$prefix/include/$dir"; cp -r "/usr/include/$dir" "$prefix/include/$dir"
  done
  echo "$versions" > "$cache/stamps/header-only"
}

command -v emcc >/dev/null || { echo "web-deps: emcc not found: apt-get install emscripten" >&2; exit 1; }
# Debian's node-acorn lives where a Node.js that is not Debian's own does not look.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig:$prefix/share/pkgconfig
# Builds the libraries of one chain in order; stops at the first that fails.
build_chain() {
  local chain=$1 name version in_chain stamp src
  while read -r name version in_chain; do
    [ "$in_chain" = "$chain" ] || continue
    stamp=$cache/stamps/$name=$version-$(patch_key "$name")
    [ -f "$stamp" ] && continue
    src=$(fetch_source "$name" "$version")
    echo "web-deps: building $name $version (log: $log_dir/$name.log)"
    rm -rf "$cache/build/$name"
    if ! "build_$name" "$src" "$cache/build/$name" "$version" >"$log_dir/$name.log" 2>&1; then
      tail -n 30 "$log_dir/$name.log" >&2
      echo "web-deps: $name $version failed to build" >&2
      return 1
    fi
    touch "$stamp"
  done < <(grep -vE '^\s*(#|$)' "$root/deps/web-sources.txt")
}

write_sources_list
update_lists_once
pids=()
for chain in $(grep -vE '^\s*(#|$)' "$root/deps/web-sources.txt" | awk '{print $3}' | sort -u); do
  build_chain "$chain" &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ "$status" -eq 0 ] || exit 1
copy_header_only_libraries
echo "$prefix"
