glim_fuzz_target(bmp_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bmp_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/picture_harness.cpp
                 LIBS glimview_code glim_platform)
