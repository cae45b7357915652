# The game's two links for the browser's engine, from the same libraries:
#  - the page: web/nightacre.js and .wasm with the game data preloaded (web/nightacre.data) and
#    nightacre.html beside them; the player's files are kept in the browser's IndexedDB;
#  - nightacre-node.js, a headless link for node that reads and writes the host's files and takes
#    the desktop's options (--headless --seed --input --dump ...), to hold the browser's build to the
#    same game as the desktop's.
# Both run on one thread, so the page needs no cross-origin isolation and runs from any static host.
set(NA_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(NA_WEB_SOURCE ${CMAKE_SOURCE_DIR}/runtime/platform/web)
# SDL's browser code calls two helpers of emscripten's that are kept only when asked for; their names
# start with $, which the link's launcher would quote away, so they are asked for in a response file.
file(WRITE ${CMAKE_BINARY_DIR}/web-sdl-helpers.rsp "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
set(NA_WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 @${CMAKE_BINARY_DIR}/web-sdl-helpers.rsp)

add_executable(nightacre game/main.cpp)
target_link_libraries(nightacre PRIVATE na_game)
add_dependencies(nightacre na_assets)
set_target_properties(nightacre PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${NA_WEB_DIR} SUFFIX .js
  LINK_DEPENDS "${NA_WEB_SOURCE}/files.js;${CMAKE_BINARY_DIR}/assets/native-data.stamp")
target_link_options(nightacre PRIVATE ${NA_WEB_LINK} -sENVIRONMENT=web -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS --pre-js ${NA_WEB_SOURCE}/files.js
  "SHELL:--preload-file ${NA_DATA_DIR}@/data" "SHELL:--exclude-file *.ico")

add_executable(nightacre-node game/main.cpp)
target_link_libraries(nightacre-node PRIVATE na_game)
add_dependencies(nightacre-node na_assets)
set_target_properties(nightacre-node PROPERTIES SUFFIX .js LINK_DEPENDS ${NA_WEB_SOURCE}/node.js)
target_link_options(nightacre-node PRIVATE ${NA_WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  --pre-js ${NA_WEB_SOURCE}/node.js)

# The page's own files beside the links.
set(NA_WEB_PAGE_FILES nightacre.html page.js index.html)
set(NA_WEB_PAGE_OUTPUTS "")
foreach(file ${NA_WEB_PAGE_FILES})
  add_custom_command(OUTPUT ${NA_WEB_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${NA_WEB_SOURCE}/${file} ${NA_WEB_DIR}/${file}
    DEPENDS ${NA_WEB_SOURCE}/${file} VERBATIM)
  list(APPEND NA_WEB_PAGE_OUTPUTS ${NA_WEB_DIR}/${file})
endforeach()
add_custom_command(OUTPUT ${NA_WEB_DIR}/icon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${NA_DATA_DIR}/icon-128.png ${NA_WEB_DIR}/icon.png
  DEPENDS na_assets VERBATIM)
add_custom_target(na_web_page ALL DEPENDS ${NA_WEB_PAGE_OUTPUTS} ${NA_WEB_DIR}/icon.png)

# The browser's tests (tests/web, Python's unittest): the node link's dumps against the native game's,
# and the page in headless Chromium served from 127.0.0.1.
enable_testing()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
cmake_path(GET NA_NATIVE_DATA_DIR PARENT_PATH NA_NATIVE_BUILD)
set(NA_NATIVE_BINARY ${NA_NATIVE_BUILD}/nightacre CACHE FILEPATH "The native game the node link is held to")
foreach(suite node page)
  add_test(NAME web_${suite} COMMAND ${Python3_EXECUTABLE} -m unittest -v test_${suite}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/tests/web)
  set_tests_properties(web_${suite} PROPERTIES TIMEOUT 900 ENVIRONMENT
    "NA_WEB_BUILD=${CMAKE_BINARY_DIR};NA_NATIVE_BINARY=${NA_NATIVE_BINARY};NA_SOURCE_DIR=${CMAKE_SOURCE_DIR};PYTHONDONTWRITEBYTECODE=1")
endforeach()
