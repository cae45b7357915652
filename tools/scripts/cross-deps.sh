#!/usr/bin/env bash
# Builds the libraries a cross build of the game links, from Debian's own source packages, into a
# prefix under the build folder: tools/scripts/cross-deps.sh TARGET [DEPS_DIR]
#
# The fetch part is shared by every target: each source package comes through `apt-get source` at
# the version the machine's Debian archive has now. When the machine's apt has no source entries,
# a private apt configuration (its own sources list, lists folder and cache, under DEPS_DIR) is made
# from the machine's Debian entries with the source type; the system's apt is left as it was.
# Each target then has a recipe: its toolchain check, how it runs CMake, and the libraries it needs.
# A library built once is kept (DEPS_DIR/prefix/.built/NAME says from which version and recipe) and
# reused by later runs, which then need no network; delete DEPS_DIR to build everything anew.
set -euo pipefail

usage() {
    echo "usage: $0 TARGET [DEPS_DIR]   (TARGET: windows or web)" >&2
    exit 2
}
[ $# -ge 1 ] && [ $# -le 2 ] || usage
target=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
deps=$(realpath -m "${2:-$root/build-$target/deps}")
prefix=$deps/prefix
jobs=${NA_DEPS_JOBS:-$(nproc)}
say() { echo "cross-deps ($target): $*" >&2; }
die() {
    say "$*"
    exit 1
}

# ---------------------------------------------------------------------------------------------
# Fetching: shared by every target.

apt_opts=()

# Whether the apt in force (APT_CONFIG is honoured, as apt itself does) has any source entries.
machine_has_source_entries() {
    apt-get indextargets --format '$(TARGET_OF)' 'Created-By: Sources' 2>/dev/null | grep -qx deb-src
}

# The machine's Debian entries (origin Debian, as their Release files say), once each, as
# "URI SUITE COMPONENT" lines.
machine_debian_entries() {
    apt-get indextargets --format '$(ORIGIN)|$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Created-By: Packages' |
        sed -n 's/^Debian|//p' | sort -u
}

# A private apt configuration: the machine's Debian entries as deb-src lines, with lists, cache and
# state of its own. Debian's archive key signs both kinds of index, so the machine's keys serve.
use_private_apt() {
    local dir=$deps/apt entries
    entries=$(machine_debian_entries)
    [ -n "$entries" ] || die "the machine's apt knows no Debian archive (run apt-get update first)"
    mkdir -p "$dir/sources.list.d" "$dir/lists/partial" "$dir/cache/archives/partial"
    local keyring=/usr/share/keyrings/debian-archive-keyring.gpg option=""
    [ -r "$keyring" ] && option="[signed-by=$keyring] "
    awk -v opt="$option" '{ print "deb-src " opt $1 " " $2 " " $3 }' <<<"$entries" >"$dir/sources.list.new"
    mv "$dir/sources.list.new" "$dir/sources.list"
    apt_opts=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/sources.list.d"
        -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache" -o "Dir::Cache::Archives=$dir/cache/archives")
    # As root, apt would hand downloads to its sandbox user, who may not write here.
    [ "$(id -u)" -ne 0 ] || apt_opts+=(-o APT::Sandbox::User=root)
    say "the machine's apt has no source entries: using a private configuration in $dir"
    apt-get "${apt_opts[@]}" -q update >&2 || die "cannot read Debian's source lists"
}

apt_ready=""
prepare_apt() {
    [ -z "$apt_ready" ] || return 0
    apt_ready=1
    if machine_has_source_entries; then
        say "using the machine's own source entries"
    else
        use_private_apt
    fi
}

# Unpacks the newest version of source package $1 under DEPS_DIR/src/$1 (Debian's patches applied)
# and prints "VERSION DIR".
fetch_source() {
    local pkg=$1 version dir=$deps/src/$1
    version=$(apt-cache "${apt_opts[@]}" showsrc --only-source "$pkg" |
        sed -n 's/^Version: //p' | sort -V | tail -n 1)
    [ -n "$version" ] || die "Debian has no source package $pkg"
    local upstream=${version#*:}
    upstream=${upstream%-*}
    local unpacked=$dir/$pkg-$upstream
    if [ ! -f "$dir/.unpacked-$version" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        say "fetching $pkg $version"
        (cd "$dir" && apt-get "${apt_opts[@]}" -q source "$pkg=$version" >&2) ||
            die "cannot fetch the source package $pkg $version"
        [ -d "$unpacked" ] || die "$pkg $version did not unpack into $unpacked"
        touch "$dir/.unpacked-$version"
    fi
    echo "$version $unpacked"
}

# Builds library $1 from source package $2 with the target's recipe, unless the same version was
# built by the same recipe before.
build_library() {
    local lib=$1 pkg=$2 recipe stamp=$prefix/.built/$1 fetched version dir
    recipe=$(declare -f "$(recipe_of "$lib")" "${target}_cmake" | sha256sum | cut -c1-16)
    if [ -f "$stamp" ] && grep -q " $recipe\$" "$stamp"; then
        say "$lib $(cut -d' ' -f1 "$stamp"): already built"
        return 0
    fi
    prepare_apt # here, not in the subshell below, so its settings hold for every later library
    fetched=$(fetch_source "$pkg")
    version=${fetched%% *} dir=${fetched#* }
    say "building $lib $version"
    local started=$SECONDS log=$deps/logs/$lib.log
    mkdir -p "$deps/logs" "$prefix/.built"
    rm -rf "$dir/_build-$target"
    # Not tested by `if` or `||`: there bash ignores set -e, and a recipe would go on past a failed
    # step. The subshell stops at its first failed command and its status is read afterwards.
    local status
    set +e
    (
        set -e
        cd "$dir"
        "$(recipe_of "$lib")" "$dir" "$dir/_build-$target"
    ) >"$log" 2>&1
    status=$?
    set -e
    if [ "$status" -ne 0 ]; then
        tail -n 30 "$log" >&2
        die "building $lib failed (the whole log: $log)"
    fi
    echo "$version $recipe" >"$stamp"
    say "$lib $version built in $((SECONDS - started)) s"
}

# The recipe for a library: the target's own if it has one, else the shared one.
recipe_of() {
    if declare -F "${target}_build_$1" >/dev/null; then echo "${target}_build_$1"; else echo "build_$1"; fi
}

# ---------------------------------------------------------------------------------------------
# Shared recipes: each is called with the source folder and a build folder, and runs the target's
# CMake wrapper (TARGET_cmake SOURCE BUILD ARGS...), which configures, builds and installs.

build_libogg() { "${target}_cmake" "$1" "$2" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }
build_libvorbis() { "${target}_cmake" "$1" "$2" -DBUILD_TESTING=OFF; }
build_libpng() { "${target}_cmake" "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF; }
build_googletest() { "${target}_cmake" "$1" "$2" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON; }
# FreeType with only what the game's fonts need: TrueType, OpenType and gzipped bitmap faces.
build_freetype() {
    "${target}_cmake" "$1" "$2" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON
}
# SDL with what the game uses: video, audio, events, game controllers and timers.
build_sdl2() {
    "${target}_cmake" "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_RENDER_D3D=ON \
        -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_FILESYSTEM=OFF -DSDL_MISC=OFF -DSDL_POWER=OFF
}

# ---------------------------------------------------------------------------------------------
# Windows: Debian's MinGW-w64 compilers with POSIX threads; zlib from libz-mingw-w64-dev; every
# library static, so the game is one .exe that needs nothing installed.

windows_libraries=(libogg:libogg libvorbis:libvorbis libpng:libpng1.6 freetype:freetype sdl2:libsdl2
    googletest:googletest)

windows_check() {
    local missing=()
    command -v x86_64-w64-mingw32-g++-posix >/dev/null || missing+=(g++-mingw-w64-x86-64-posix)
    [ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || missing+=(libz-mingw-w64-dev)
    command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
    command -v ninja >/dev/null || missing+=(ninja-build)
    [ ${#missing[@]} -eq 0 ] || die "missing Debian packages: ${missing[*]} (install them with: apt-get install ${missing[*]})"
}

windows_cmake() {
    local src=$1 build=$2
    shift 2
    cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-toolchain.cmake" \
        -DNA_CROSS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include "$@"
    cmake --build "$build" -j "$jobs"
    cmake --install "$build"
}

# ---------------------------------------------------------------------------------------------
# The browser: Debian's emscripten, every library static WebAssembly built with emcmake. Nothing
# comes from emscripten's online ports, which would download at build time.

web_libraries=(zlib:zlib libogg:libogg libvorbis:libvorbis libpng:libpng1.6 freetype:freetype sdl2:libsdl2)

# Emscripten's JavaScript optimiser needs acorn, which Debian puts where only Debian's own node looks.
web_node_path() { dirname "$(dpkg -L node-acorn 2>/dev/null | grep -m1 '/acorn/package.json$')" | xargs -r dirname; }

web_check() {
    local missing=()
    command -v emcmake >/dev/null || missing+=(emscripten)
    [ -n "$(web_node_path)" ] || missing+=(node-acorn)
    command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
    command -v ninja >/dev/null || missing+=(ninja-build)
    [ ${#missing[@]} -eq 0 ] || die "missing Debian packages: ${missing[*]} (install them with: apt-get install ${missing[*]})"
    export NODE_PATH
    NODE_PATH=$(web_node_path)
}

# emcmake would run configure checks under node with a flag today's node refuses; and emscripten
# 3.1.6's loader calls node's fetch, which this node has, so it is turned off.
web_cmake() {
    local src=$1 build=$2
    shift 2
    emcmake cmake -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" -S "$src" -B "$build" \
        -G Ninja -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=OFF "$@" &&
        cmake --build "$build" -j "$jobs" &&
        cmake --install "$build"
}

# zlib's CMake build always makes a shared library too, from a file Debian's source leaves out; its
# own configure script makes the static one alone. It builds where it stands, so in a copy.
web_build_zlib() {
    mkdir -p "$2" &&
        tar -C "$1" --exclude=./_build-* -cf - . | tar -C "$2" -xf - &&
        cd "$2" &&
        emconfigure ./configure --static --prefix="$prefix" &&
        emmake make -j "$jobs" libz.a &&
        emmake make install
}

# The browser's SDL: video, audio, events and game controllers on one thread.
web_build_sdl2() {
    "${target}_cmake" "$1" "$2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
        -DSDL_PTHREADS=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_POWER=OFF
}

# ---------------------------------------------------------------------------------------------

declare -F "${target}_check" >/dev/null || usage
"${target}_check"
libraries_var="${target}_libraries[@]"
started=$SECONDS
for entry in "${!libraries_var}"; do
    # NA_DEPS_ONLY="lib ..." builds just those (the script's own tests use it).
    [ -z "${NA_DEPS_ONLY:-}" ] || [[ " $NA_DEPS_ONLY " == *" ${entry%%:*} "* ]] || continue
    build_library "${entry%%:*}" "${entry#*:}"
done
say "the libraries are in $prefix ($((SECONDS - started)) s)"
