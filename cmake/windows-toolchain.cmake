# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 compilers (POSIX threads, so std::thread
# works as on Linux). Libraries come from the MinGW root (zlib) and from NA_CROSS_PREFIX, where
# tools/scripts/cross-deps.sh windows builds the rest from Debian's source packages.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(NA_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NA_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NA_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${NA_MINGW}-windres)
set(CMAKE_AR ${NA_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${NA_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT NA_CROSS_PREFIX)
  set(NA_CROSS_PREFIX ${CMAKE_BINARY_DIR}/deps/prefix)
endif()
# Compile checks run in folders of their own, and need the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NA_CROSS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${NA_CROSS_PREFIX} /usr/${NA_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees the cross libraries only, never the machine's own.
set(ENV{PKG_CONFIG_LIBDIR} ${NA_CROSS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
