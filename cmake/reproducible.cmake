# The same tree gives the same bytes wherever it lies and whenever it is built: paths in the
# debug information, __FILE__ and the Build ID are made relative to the tree, and the
# packages' time stamps come from the changelog's latest entry (SOURCE_DATE_EPOCH, which
# dpkg-buildpackage also sets from it).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" NORMALIZE build_inside)
if(NOT build_inside)
  add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
endif()

set(GLIM_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
file(STRINGS ${GLIM_CHANGELOG} latest_signature REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" GLIM_CHANGELOG_DATE "${latest_signature}")
execute_process(COMMAND date -d "${GLIM_CHANGELOG_DATE}" +%s
                OUTPUT_VARIABLE GLIM_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
