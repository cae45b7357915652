# Renders every sound-effect recipe (sounds/NAME.sfx) and music score (music/NAME.score) into
# ${NA_DATA_DIR}/sounds/NAME.wav, one build command per file so they render in parallel.
file(GLOB NA_SFX_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/sounds/*.sfx
  ${CMAKE_CURRENT_SOURCE_DIR}/music/*.score)
foreach(src ${NA_SFX_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  set(out ${NA_DATA_DIR}/sounds/${name}.wav)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NA_DATA_DIR}/sounds
    COMMAND na_synth ${src} ${out}
    DEPENDS na_synth ${src}
    COMMENT "Rendering sound ${name}" VERBATIM)
  list(APPEND NA_ASSET_OUTPUTS ${out})
endforeach()
