# Renders every sound-effect recipe (sounds/NAME.sfx) into ${NA_DATA_DIR}/sounds/NAME.wav and every
# music score (music/NAME.score) into ${NA_DATA_DIR}/sounds/NAME.ogg, one build command per file so
# they render in parallel.
file(GLOB NA_SFX_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sounds/*.sfx)
file(GLOB NA_SCORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/music/*.score)
foreach(src ${NA_SFX_SOURCES} ${NA_SCORE_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  get_filename_component(ext ${src} EXT)
  if(ext STREQUAL ".score")
    set(out ${NA_DATA_DIR}/sounds/${name}.ogg)
  else()
    set(out ${NA_DATA_DIR}/sounds/${name}.wav)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NA_DATA_DIR}/sounds
    COMMAND na_synth ${src} ${out}
    DEPENDS na_synth ${src}
    COMMENT "Rendering sound ${name}" VERBATIM)
  list(APPEND NA_ASSET_OUTPUTS ${out})
endforeach()
