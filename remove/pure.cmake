list(APPEND KAVRO_PURE_SOURCES remove/safety_logic.cpp remove/cleanup_script_logic.cpp remove/uninstaller_logic.cpp
  remove/removal_logic.cpp remove/walk_logic.cpp)
list(APPEND KAVRO_PURE_HEADERS
  remove/safety_logic.h remove/cleanup_script_logic.h remove/uninstaller_logic.h remove/removal_logic.h remove/walk_logic.h)
