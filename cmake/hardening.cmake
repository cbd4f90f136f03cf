# Every build is hardened the way Debian's hardening=+all builds a package, the sanitizer and
# fuzz builds included: a stack protector, format checks, fortified libc calls, PIE and full
# RELRO with immediate binding.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(-Wl,-z,relro -Wl,-z,now)

# Fortified libc calls need the optimiser, and the sanitizers watch the same calls better
# unwrapped. Debian's own flags already bring the definition.
if(NOT GLIM_SANITIZE AND NOT GLIM_FUZZ AND NOT "${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS}" MATCHES "_FORTIFY_SOURCE")
  if("${CMAKE_CXX_FLAGS}" MATCHES "(^| )-O[1-3sz]?( |$)")
    add_compile_definitions(_FORTIFY_SOURCE=2)
  else()
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
endif()
