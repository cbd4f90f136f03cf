glim_fuzz_target(dib_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dib_fuzz.cpp LIBS glim_platform)
