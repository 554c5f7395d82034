list(APPEND KAVRO_PURE_SOURCES wizard/page_rules.cpp wizard/layout.cpp wizard/brightness.cpp wizard/folder_name.cpp wizard/page_elements.cpp
  wizard/pages.cpp)
list(APPEND KAVRO_PURE_HEADERS
  wizard/page_rules.h wizard/layout.h wizard/brightness.h wizard/folder_name.h wizard/page_elements.h wizard/pages.h)
