list(APPEND KAVRO_PURE_SOURCES wizard/page_rules.cpp wizard/layout.cpp wizard/brightness.cpp wizard/folder_name.cpp wizard/page_elements.cpp wizard/palette.cpp)
