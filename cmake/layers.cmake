# The layers of the setup program, each a static library:
#
#   kavro_pure_app < kavro_pure_install < kavro_pure_remove < kavro_pure_wizard   the pure logic
#   kavro_app        app/'s shared pieces (state record, one setup at a time, elevation, language),
#                    the floor every layer stands on: it includes nothing above it
#   kavro_install    the installation's Win32 side
#   kavro_remove     the removal's (it undoes install/'s steps, so it is built over it)
#   kavro_wizard     the window, its pages and the message loop
#   kavro_setup      setup/: the start of the program (the wizard's start,
#                    setup.cpp); the executable (setup/main.cpp) is built over it
#
# A layer's headers are reachable only through an include root of its own in
# the build tree (layers/<target>/<folder>/<name>.h, a link to the source), and
# a layer is given only its own root and those of the layers it is built over
# (OVER, passed on through the link). The source root is no include folder:
# an #include that reaches up or sideways (install/ to wizard/ or remove/, app/
# to anything but app/) finds no file and fails to compile.
# KAVRO_SOURCE_ROOT: the folder that holds app/, install/, remove/, wizard/ and setup/
# (tests/native sets it; the setup program's build is there itself).
if(NOT KAVRO_SOURCE_ROOT)
  set(KAVRO_SOURCE_ROOT ${CMAKE_SOURCE_DIR})
endif()
set(KAVRO_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)
# The program's own code throws nothing and asks no type at run time, so the
# C++ runtime's exception and type-information machinery (and the demangler
# that comes with it) stays out of the setup program. The test programs keep
# both in their own files.
set(KAVRO_NO_CXX_RUNTIME_FLAGS -fno-exceptions -fno-rtti)
# The setup program is downloaded and started once: its code is built for
# size. The descrambler's files, the one loop whose speed shows, keep the
# build type's optimisation (install/pure.cmake).
if(WIN32)
  list(APPEND KAVRO_NO_CXX_RUNTIME_FLAGS -Os)
endif()
set_property(GLOBAL PROPERTY KAVRO_LAYERED_HEADERS "")

# kavro_layer(TARGET [OVER layers...] [HEADERS headers...] [SOURCES sources...])
# HEADERS and SOURCES are paths relative to the calling CMakeLists.txt.
function(kavro_layer target)
  cmake_parse_arguments(L "" "" "OVER;HEADERS;SOURCES" ${ARGN})
  set(root ${KAVRO_LAYER_ROOT}/${target})
  file(REMOVE_RECURSE ${root})
  foreach(header ${L_HEADERS})
    get_filename_component(source ${header} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT EXISTS ${source})
      message(FATAL_ERROR "${target}: no header ${source}")
    endif()
    file(RELATIVE_PATH name ${KAVRO_SOURCE_ROOT} ${source})
    get_filename_component(folder ${root}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${source} ${root}/${name} SYMBOLIC)
    set_property(GLOBAL APPEND PROPERTY KAVRO_LAYERED_HEADERS ${name})
  endforeach()
  add_library(${target} STATIC ${L_SOURCES})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${L_OVER})
  # A function without a declaration in a header is local to its file and
  # must say so (static).
  target_compile_options(${target} PRIVATE -Wmissing-declarations ${KAVRO_NO_CXX_RUNTIME_FLAGS})
endfunction()

# The pure logic each subsystem lists in its pure.cmake (KAVRO_PURE_SOURCES,
# KAVRO_PURE_HEADERS), one layer per folder, each over the one before. A
# macro: install/pure.cmake sets source properties, which hold only in the
# folder whose targets compile the sources.
macro(kavro_pure_layers)
  set(kavro_below "")
  foreach(sub app install remove wizard)
    set(KAVRO_PURE_SOURCES)
    set(KAVRO_PURE_HEADERS)
    include(${KAVRO_SOURCE_ROOT}/${sub}/pure.cmake)
    list(TRANSFORM KAVRO_PURE_SOURCES PREPEND ${KAVRO_SOURCE_ROOT}/)
    list(TRANSFORM KAVRO_PURE_HEADERS PREPEND ${KAVRO_SOURCE_ROOT}/)
    kavro_layer(kavro_pure_${sub} OVER ${kavro_below} HEADERS ${KAVRO_PURE_HEADERS} SOURCES ${KAVRO_PURE_SOURCES})
    set(kavro_below kavro_pure_${sub})
  endforeach()
endmacro()

# Every header of the layered folders is in exactly one layer: one left out
# could be included from nowhere, one in two would be reachable both ways.
function(kavro_check_layered_headers)
  get_property(listed GLOBAL PROPERTY KAVRO_LAYERED_HEADERS)
  set(faults "")
  foreach(folder ${ARGN})
    file(GLOB headers RELATIVE ${KAVRO_SOURCE_ROOT} CONFIGURE_DEPENDS ${KAVRO_SOURCE_ROOT}/${folder}/*.h)
    foreach(header ${headers})
      set(count 0)
      foreach(name ${listed})
        if(name STREQUAL header)
          math(EXPR count "${count} + 1")
        endif()
      endforeach()
      if(NOT count EQUAL 1)
        string(APPEND faults "\n  ${header}: in ${count} layers")
      endif()
    endforeach()
  endforeach()
  if(faults)
    message(FATAL_ERROR "Each header belongs to one layer (HEADERS of kavro_layer, or KAVRO_PURE_HEADERS "
                        "in pure.cmake):${faults}")
  endif()
endfunction()
