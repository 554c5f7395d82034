# Brand assets (font, icon, wordmark, picture) made by tools/make-assets in
# the build tree; the font comes from Debian's fonts-inter-variable, fetched
# as a package file and unpacked there, never installed, and cut to the
# characters of app/strings.cpp and of typed names.
set(KAVRO_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(KAVRO_ASSET_FILES
  ${KAVRO_ASSETS_DIR}/picture.jpg
  ${KAVRO_ASSETS_DIR}/app.ico
  ${KAVRO_ASSETS_DIR}/wordmark.png
  ${KAVRO_ASSETS_DIR}/Inter-Regular.ttf
  ${KAVRO_ASSETS_DIR}/Inter-LICENSE.txt)
add_custom_command(
  OUTPUT ${KAVRO_GENERATED_RC_DIR}/assets.rc ${KAVRO_ASSET_FILES}
  COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KAVRO_SOURCE_DATE_EPOCH}
          /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/make-assets ${KAVRO_ASSETS_DIR} ${KAVRO_GENERATED_RC_DIR}/assets.rc
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/make-assets ${CMAKE_SOURCE_DIR}/app/strings.cpp ${KAVRO_EPOCH_FILE}
  COMMENT "Making the brand assets"
  VERBATIM)
add_custom_target(kavro_assets DEPENDS ${KAVRO_GENERATED_RC_DIR}/assets.rc ${KAVRO_ASSET_FILES})
list(APPEND KAVRO_RESOURCE_DEPENDS kavro_assets)
