# Sprite pages and manifest, built by na_atlas from the text sources in this folder.
file(GLOB NA_SPRITE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.txt)
add_custom_command(OUTPUT ${NA_DATA_DIR}/sprites/sprites.manifest
  COMMAND na_atlas --src ${CMAKE_CURRENT_LIST_DIR} --out ${NA_DATA_DIR}/sprites --names ${CMAKE_SOURCE_DIR}/game/assets.h
  DEPENDS na_atlas ${NA_SPRITE_SOURCES} ${CMAKE_SOURCE_DIR}/game/assets.h
  COMMENT "Packing sprites" VERBATIM)
list(APPEND NA_ASSET_OUTPUTS ${NA_DATA_DIR}/sprites/sprites.manifest)
