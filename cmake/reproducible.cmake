# Reproducible output: the same source gives the same bytes, whatever the
# folder, the time, the umask or HOME of the build.
#
#   KAVRO_SOURCE_DATE_EPOCH  the one time every stamp takes (seconds since
#       1970, UTC): the environment's SOURCE_DATE_EPOCH when set, otherwise
#       the time of the source tree's last commit. It stamps the PE headers,
#       the package's ZIP entries and the font's modification time.
#
# Included by the top-level CMakeLists.txt before any target exists.

if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(kavro_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(kavro_epoch_from "SOURCE_DATE_EPOCH")
else()
  find_program(KAVRO_GIT git)
  set(kavro_epoch "")
  if(KAVRO_GIT)
    execute_process(COMMAND ${KAVRO_GIT} -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                    OUTPUT_VARIABLE kavro_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed)
      set(kavro_epoch "")
    endif()
  endif()
  set(kavro_epoch_from "the last commit")
  if(kavro_epoch STREQUAL "")
    # A source tree outside git: a fixed time, the earliest a ZIP entry holds.
    set(kavro_epoch 315532800)
    set(kavro_epoch_from "no commit found, set SOURCE_DATE_EPOCH")
  endif()
endif()
if(NOT kavro_epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, not '${kavro_epoch}'")
endif()
set(KAVRO_SOURCE_DATE_EPOCH ${kavro_epoch})
message(STATUS "Build time stamp: ${KAVRO_SOURCE_DATE_EPOCH} (${kavro_epoch_from})")
# Rewritten only when the time changes; the steps that stamp files depend on it.
set(KAVRO_EPOCH_FILE ${CMAKE_BINARY_DIR}/source-date-epoch.txt)
file(CONFIGURE OUTPUT ${KAVRO_EPOCH_FILE} CONTENT "${KAVRO_SOURCE_DATE_EPOCH}\n")

# No build folder or source folder in the objects (__FILE__, debugging data).
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
                    -ffile-prefix-map=${CMAKE_BINARY_DIR}/=)
# The linker takes the PE header's time stamp from SOURCE_DATE_EPOCH; it
# computes the header's checksum over the finished file, so that follows.
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK
  "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${KAVRO_SOURCE_DATE_EPOCH}")
