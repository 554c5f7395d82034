list(APPEND KAVRO_PURE_SOURCES app/text.cpp app/strings.cpp app/options.cpp)
