# Sources of a folder, found again whenever a file is added.
function(glim_collect_sources out dir)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A static library that may still be empty while its folder is being written.
function(glim_library name sources)
  if(NOT sources)
    set(placeholder ${CMAKE_BINARY_DIR}/empty/${name}.cpp)
    file(WRITE ${placeholder} "")
    set(sources ${placeholder})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/platform)
endfunction()

# Embeds a file as a byte array: defines `const unsigned char SYMBOL[]` and
# `const unsigned int SYMBOL_size` in a generated source added to TARGET.
function(glim_embed target file symbol)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    DEPENDS ${file} ${PROJECT_SOURCE_DIR}/cmake/embed.cmake
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()

# One GoogleTest binary per folder of tests/, registered with CTest; PROPERTIES are further
# CTest properties of every test in it.
function(glim_test name)
  cmake_parse_arguments(ARG "" "" "LIBS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} glim_test_support GTest::gtest GTest::gtest_main)
  set(sanitizer_environment)
  if(GLIM_SANITIZE)
    # Leaks in system libraries (D-Bus, SDL) only; the programs the tests start inherit it.
    set(sanitizer_environment ENVIRONMENT_MODIFICATION
        "LSAN_OPTIONS=set:suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp")
  endif()
  # Parameterised tests are named by their suite's name generator (or index), without the
  # "# GetParam() = ..." comment that would print a value's bytes in every line about them.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "GLIM_BUILD_DIR=${CMAKE_BINARY_DIR}" ${sanitizer_environment} ${ARG_PROPERTIES})
endfunction()

# Installs a program; a stripped install (as the package target makes) also drops the
# compiler's .comment section, as dh_strip does.
function(glim_install_program target destination)
  install(TARGETS ${target} DESTINATION ${destination})
  set(installed "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note \"${installed}\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endfunction()

# A relative symbolic link installed at DESTINATION/NAME pointing to TARGET_PATH.
function(glim_install_link target_path destination name)
  set(link ${CMAKE_CURRENT_BINARY_DIR}/links/${destination}/${name})
  get_filename_component(link_dir ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${link_dir})
  file(CREATE_LINK ${target_path} ${link} SYMBOLIC)
  install(FILES ${link} DESTINATION ${destination})
endfunction()
