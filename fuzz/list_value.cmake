glim_fuzz_target(list_value_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/list_value_fuzz.cpp LIBS glimview_code glim_platform)
