# Pure logic of the installation engine (no <windows.h>), also built natively.
list(APPEND KAVRO_PURE_SOURCES
  install/descramble.cpp install/descramble_avx2.cpp install/path_edit.cpp install/registration_text.cpp install/extraction_check.cpp
  install/install_record.cpp install/folder_rights_logic.cpp install/folder_proof.cpp)
list(APPEND KAVRO_PURE_HEADERS
  install/descramble.h install/path_edit.h install/registration_text.h install/extraction_check.h install/install_record.h
  install/install_steps.h install/folder_rights_logic.h install/folder_proof.h)

# The package seed: one setting that both the setup program's descrambler and
# the build's scrambler (resources/package.cmake) are compiled with.
set(KAVRO_PACKAGE_SEED "0x5EED4B41" CACHE STRING "32-bit seed of the package scrambling (decimal or 0x hex)")
if(NOT KAVRO_PACKAGE_SEED MATCHES "^(0[xX][0-9A-Fa-f]+|[0-9]+)$")
  message(FATAL_ERROR "KAVRO_PACKAGE_SEED must be a decimal or 0x hexadecimal number, not '${KAVRO_PACKAGE_SEED}'")
endif()
math(EXPR kavro_seed_check "${KAVRO_PACKAGE_SEED}")
if(kavro_seed_check GREATER 4294967295 OR kavro_seed_check LESS 0)
  message(FATAL_ERROR "KAVRO_PACKAGE_SEED must fit 32 bits, not '${KAVRO_PACKAGE_SEED}'")
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/descramble.cpp PROPERTIES
  COMPILE_DEFINITIONS "KAVRO_PACKAGE_SEED=${KAVRO_PACKAGE_SEED}u;KAVRO_DESCRAMBLE_AVX2"
  COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU,Clang>:-mxsave>;$<$<CXX_COMPILER_ID:GNU,Clang>:-O3>")
# Only this file may hold AVX2 code; the descrambler enters it after checking
# the processor (-mxsave above lets descramble.cpp read the system's XCR0).
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/descramble_avx2.cpp PROPERTIES
  COMPILE_DEFINITIONS "KAVRO_DESCRAMBLE_AVX2"
  COMPILE_OPTIONS "$<$<CXX_COMPILER_ID:GNU,Clang>:-mavx2>;$<$<CXX_COMPILER_ID:GNU,Clang>:-O3>")
