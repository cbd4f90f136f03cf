# Each input decodes twice (true colour and palette display), so fewer of them.
glim_fuzz_target(jpeg_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/jpeg_fuzz.cpp ${CMAKE_CURRENT_SOURCE_DIR}/picture_harness.cpp
                 LIBS glimview_code glim_platform glim_sample_writers ITERATIONS 1000)
