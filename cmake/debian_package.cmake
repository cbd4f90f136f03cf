# The Debian package (cmake --build build --target package): CPack's DEB generator packs what
# the install rules put in place, from the binaries already built, with the dependencies
# dpkg-shlibdeps reads from them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glimmerframes)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Glimmerframes developers <glimmerframes@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture screen saver with nine display modes")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Glimmerframes shows your own pictures (BMP, GIF and JPEG) full screen in nine
animated display modes, with a setup dialog, optional password protection and
a small installer. It runs by itself or as an xscreensaver hack.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
