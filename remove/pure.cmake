list(APPEND KAVRO_PURE_SOURCES remove/safety_logic.cpp remove/cleanup_script_logic.cpp remove/uninstaller_logic.cpp
  remove/removal_logic.cpp)
