# The Debian package (cmake --build build --target package): CPack's DEB generator packs what
# the install rules put in place, from the binaries already built, with the dependencies
# dpkg-shlibdeps reads from them. debian/ builds the same package with dpkg-buildpackage;
# both take their fields from debian/control and debian/changelog.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerframes)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# Fields of the binary package, read from debian/control so that the two packages agree.
file(READ ${PROJECT_SOURCE_DIR}/debian/control control)
function(glim_control_field out field)
  if(NOT control MATCHES "\n${field}: ([^\n]*)")
    message(FATAL_ERROR "debian/control has no ${field} field")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
glim_control_field(CPACK_DEBIAN_PACKAGE_MAINTAINER Maintainer)
glim_control_field(CPACK_DEBIAN_PACKAGE_SECTION Section)
glim_control_field(CPACK_DEBIAN_PACKAGE_PRIORITY Priority)
glim_control_field(CPACK_DEBIAN_PACKAGE_RECOMMENDS Recommends)
glim_control_field(CPACK_DEBIAN_PACKAGE_SUGGESTS Suggests)
# The description: its summary line, then the indented lines up to the end of the stanza.
if(NOT control MATCHES "\nDescription: ([^\n]*)\n((( [^\n]*)\n?)+)")
  message(FATAL_ERROR "debian/control has no Description")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_MATCH_1}")
string(REGEX REPLACE "(^|\n) " "\\1" description "${CMAKE_MATCH_2}")
string(REGEX REPLACE "(^|\n)\\.(\n|$)" "\\1\n" description "${description}")
string(STRIP "${description}" CPACK_DEBIAN_PACKAGE_DESCRIPTION)

set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The packed files' times are the changelog's, as dpkg-buildpackage has them.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CPackSourceDate.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "set(ENV{SOURCE_DATE_EPOCH} ${GLIM_SOURCE_DATE_EPOCH})\n")
include(CPack)
