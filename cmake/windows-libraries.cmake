# The Windows build's libraries, all static, from the prefix that tools/scripts/cross-deps.sh windows
# fills (zlib from the MinGW root). They take the names the Linux build's pkg-config lookups give, so
# the rest of the tree links them alike.
if(NOT EXISTS ${NA_CROSS_PREFIX}/lib/cmake/SDL2/SDL2Config.cmake)
  message(FATAL_ERROR "The Windows libraries are not built in ${NA_CROSS_PREFIX}: run "
    "tools/scripts/cross-deps.sh windows first")
endif()
find_package(SDL2 CONFIG REQUIRED)
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(freetype CONFIG REQUIRED)
find_package(Ogg CONFIG REQUIRED)
find_package(Vorbis CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)

function(na_windows_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()
na_windows_library(PkgConfig::SDL2 SDL2::SDL2-static)
na_windows_library(PkgConfig::PNG PNG::PNG ZLIB::ZLIB)
na_windows_library(PkgConfig::FONTS freetype ZLIB::ZLIB)
na_windows_library(PkgConfig::VORBISFILE Vorbis::vorbisfile Vorbis::vorbis Ogg::ogg)

# The C and C++ runtimes and the threads library linked in too: the .exe needs no DLL but Windows's
# own.
add_link_options(-static)
