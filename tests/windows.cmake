# The Windows test binary, run under Wine: every suite that needs no window, no POSIX shell and no
# library the cross build lacks. The suites left out, and why (the README names them too):
set(NA_TESTS_NOT_ON_WINDOWS
  # Measure the music's loudness with libebur128, which the cross build has no copy of (the tracks
  # are the native build's, byte for byte).
  test_audio_music
  # Read the source tree or run the native data tools: the same for every build.
  test_engine_layers test_sprites_source
  # Point the XDG folders at scratch ones (and make pipes and unreadable files with POSIX calls);
  # the Windows player folder is the Wine prefix's own, made fresh for each run, and .ci/windows
  # checks settings kept there across a restart.
  fresh_user_dirs test_player_files)
# Suites that start the game binary (through a POSIX shell: run_command.h, NA_GAME_BINARY) or an X
# server of their own (own_xserver.h) are found by what they use, so a new one joins them by itself;
# .ci/windows runs the Windows game in those ways from the outside (dumps, the golden run, options,
# screenshots, a real window).
foreach(src ${NA_TEST_SOURCES})
  file(READ ${src} text)
  if(text MATCHES "#include \"(run_command|own_xserver)\\.h\"|NA_GAME_BINARY")
    get_filename_component(name ${src} NAME_WE)
    list(APPEND NA_TESTS_NOT_ON_WINDOWS ${name})
    list(APPEND NA_TESTS_DRIVING_THE_GAME ${name})
  endif()
endforeach()
list(JOIN NA_TESTS_DRIVING_THE_GAME " " NA_SHOWN)
message(STATUS "Windows tests: left out as they start the game binary or an X server: ${NA_SHOWN}")
foreach(name ${NA_TESTS_NOT_ON_WINDOWS})
  list(REMOVE_ITEM NA_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
endforeach()
add_executable(na_tests ${NA_TEST_SOURCES})
target_link_libraries(na_tests PRIVATE na_game GTest::gtest GTest::gtest_main PkgConfig::PNG)
target_compile_definitions(na_tests PRIVATE NA_TEST_DATA_DIR="${NA_DATA_DIR}" NA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  NA_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(na_tests na_assets)
gtest_discover_tests(na_tests DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
