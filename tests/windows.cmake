# The Windows test binary, run under Wine: every suite that needs no window, no POSIX shell and no
# library the cross build lacks. The suites left out, and why (the README names them too; a new
# suite of those kinds joins them here):
set(NA_TESTS_NOT_ON_WINDOWS
  # Start the game binary through a POSIX shell and read what it printed; .ci/windows runs the
  # Windows game the same ways from the outside (dumps, the golden run, options, a real window).
  test_audio_phases test_autoplay test_crosshair test_debian_package test_e2e test_farm_headless
  test_faults test_focus_window test_gamepad test_golden_run test_install test_outputs test_pause
  test_screenshots test_settings test_text_fonts test_window_frame
  # Start an X server of their own with POSIX calls for a real window; .ci/windows shows the
  # Windows game in a real window under Xvfb instead.
  test_window_controls test_window_desktop
  # Measure the music's loudness with libebur128, which the cross build has no copy of (the tracks
  # are the native build's, byte for byte).
  test_audio_music
  # Read the source tree or run the native data tools: the same for every build.
  test_engine_layers test_sprites_source
  # Point the XDG folders at scratch ones (and make pipes and unreadable files with POSIX calls);
  # the Windows player folder is the Wine prefix's own, made fresh for each run, and .ci/windows
  # checks settings kept there across a restart.
  fresh_user_dirs test_player_files)
foreach(name ${NA_TESTS_NOT_ON_WINDOWS})
  list(REMOVE_ITEM NA_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
endforeach()
add_executable(na_tests ${NA_TEST_SOURCES})
target_link_libraries(na_tests PRIVATE na_game GTest::gtest GTest::gtest_main PkgConfig::PNG)
target_compile_definitions(na_tests PRIVATE NA_TEST_DATA_DIR="${NA_DATA_DIR}" NA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  NA_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(na_tests na_assets)
gtest_discover_tests(na_tests DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
