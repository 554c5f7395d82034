list(APPEND KAVRO_PURE_SOURCES app/text.cpp app/strings.cpp app/options.cpp app/palette.cpp app/folder_path.cpp
  app/exit_code.cpp app/single_setup_logic.cpp
  app/temporary_copy.cpp app/private_folder_logic.cpp
  app/image_headers.cpp app/system_program.cpp)
list(APPEND KAVRO_PURE_HEADERS app/text.h app/strings.h app/options.h app/palette.h app/folder_path.h app/ids.h
  app/exit_code.h app/single_setup_logic.h
  app/temporary_copy.h app/private_folder_logic.h
  app/image_headers.h app/system_program.h)
