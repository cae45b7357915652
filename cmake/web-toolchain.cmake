# Builds for the browser (and node) with Debian's emscripten. Libraries come from NA_CROSS_PREFIX,
# where tools/scripts/cross-deps.sh web builds them from Debian's source packages; none comes from
# emscripten's online ports, which would download at build time.
# Debian's emscripten lives in one tree with its CMake platform file.
set(NA_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "The emscripten tree (emcc.py and cmake/)")
if(NOT EXISTS ${NA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
  message(FATAL_ERROR "No emscripten in ${NA_EMSCRIPTEN_ROOT}: install Debian's emscripten (apt-get install emscripten)")
endif()
include(${NA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

if(NOT NA_CROSS_PREFIX)
  set(NA_CROSS_PREFIX ${CMAKE_BINARY_DIR}/deps/prefix)
endif()
# Compile checks run in folders of their own, and need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NA_CROSS_PREFIX)
list(APPEND CMAKE_FIND_ROOT_PATH ${NA_CROSS_PREFIX})
# pkg-config sees the cross libraries only, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} ${NA_CROSS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
# Emscripten 3.1.6's loader calls node's fetch when node has one, as today's does: turned off.
find_program(NA_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NA_NODE};--no-experimental-fetch CACHE STRING "" FORCE)
# The optimiser emscripten runs at link time needs acorn, which Debian's node-acorn puts where only
# Debian's own node looks; the node on the PATH may be another.
set(NA_NODE_PATH /usr/share/nodejs CACHE PATH "Where Debian's node modules (acorn) are")
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${NA_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${NA_NODE_PATH})
