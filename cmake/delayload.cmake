# DLLs that are not among the system's Known DLLs are loaded late, on first
# use, through delay-import libraries. By then wWinMain has restricted the
# DLL search to System32, so a DLL planted beside the setup program in a
# download folder is never loaded. The .def files are made from MinGW's own
# import libraries.
find_program(KAVRO_DLLTOOL NAMES ${TOOLCHAIN_PREFIX}-dlltool x86_64-w64-mingw32-dlltool REQUIRED)
find_program(KAVRO_NM NAMES ${TOOLCHAIN_PREFIX}-nm x86_64-w64-mingw32-nm REQUIRED)
set(KAVRO_DELAY_DIR ${CMAKE_BINARY_DIR}/delayload)
file(MAKE_DIRECTORY ${KAVRO_DELAY_DIR})

function(kavro_delay_library dll)
  set(def ${KAVRO_DELAY_DIR}/${dll}.def)
  set(lib ${KAVRO_DELAY_DIR}/lib${dll}_delay.a)
  execute_process(COMMAND ${KAVRO_NM} /usr/x86_64-w64-mingw32/lib/lib${dll}.a
                  OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "I __imp_[A-Za-z0-9_]+" imports "${symbols}")
  set(lines "LIBRARY ${dll}.dll\nEXPORTS\n")
  foreach(entry ${imports})
    string(REPLACE "I __imp_" "" name ${entry})
    string(APPEND lines "${name}\n")
  endforeach()
  file(WRITE ${def} "${lines}")
  if(NOT EXISTS ${lib} OR ${def} IS_NEWER_THAN ${lib})
    execute_process(COMMAND ${KAVRO_DLLTOOL} --input-def ${def} --dllname ${dll}.dll --output-delaylib ${lib}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(KAVRO_DELAY_LIBS ${KAVRO_DELAY_LIBS} ${lib} PARENT_SCOPE)
endfunction()

set(KAVRO_DELAY_LIBS)
foreach(dll dwmapi gdiplus oleacc)
  kavro_delay_library(${dll})
endforeach()

# The helper that makes the address slot writable before MinGW's helper
# writes it (delay_load_helper.cpp): every program of the build links its
# wrapper in place of __delayLoadHelper2, and the library goes between the
# delay-import libraries that call it and delayimp that it calls.
add_library(kavro_delay_helper STATIC ${CMAKE_CURRENT_LIST_DIR}/delay_load_helper.cpp)
target_compile_options(kavro_delay_helper PRIVATE -fno-exceptions -fno-rtti)
add_link_options(-Wl,--wrap=__delayLoadHelper2)
