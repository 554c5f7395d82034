# Native extras of the pure logic: the fuzz targets of tests/fuzz, built with
# clang++ as a project of their own (CMake binds one C++ compiler to a
# project, and this one is the host g++), and run for a few seconds each as
# tests. tests/fuzz/run-fuzz runs one of them longer by hand.
find_program(KAVRO_CLANGXX NAMES clang++ clang++-14)
if(NOT KAVRO_CLANGXX)
  message(FATAL_ERROR "clang++ not found: the fuzz targets need Debian's clang and libclang-rt-dev "
                      "(tools/install-deps installs them)")
endif()

include(ExternalProject)
set(KAVRO_FUZZ_BIN ${CMAKE_BINARY_DIR}/fuzz)
ExternalProject_Add(kavro_fuzz
  SOURCE_DIR ${ROOT}/tests/fuzz/targets
  BINARY_DIR ${KAVRO_FUZZ_BIN}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${KAVRO_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

# Seconds each target runs in the test suite; they all run side by side.
set(KAVRO_FUZZ_SECONDS 3 CACHE STRING "Seconds each fuzz target runs as a test")
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${ROOT}/tests/fuzz/targets/*_fuzz.cpp)
foreach(source ${fuzz_sources})
  get_filename_component(stem ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${stem})
  add_test(NAME fuzz_${name} COMMAND bash ${ROOT}/tests/fuzz/run-fuzz ${name} ${KAVRO_FUZZ_SECONDS})
  # A fresh working corpus in the build tree, crash inputs beside it.
  set_tests_properties(fuzz_${name} PROPERTIES TIMEOUT 120
    ENVIRONMENT "KAVRO_FUZZ_BIN=${KAVRO_FUZZ_BIN};KAVRO_FUZZ_WORK=${CMAKE_BINARY_DIR}/fuzz-work/test;KAVRO_FUZZ_FRESH=1")
endforeach()
