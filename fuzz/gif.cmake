glim_fuzz_target(gif_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gif_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/picture_harness.cpp
                 LIBS glimview_code glim_platform glim_sample_writers)
