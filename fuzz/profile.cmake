glim_fuzz_target(profile_fuzz SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/profile_fuzz.cpp LIBS glim_kernel)
