# The Wayland backend's libraries, and the client code of the protocols it speaks, generated
# at build time by wayland-scanner from the system's wayland-protocols. libdecor draws the
# dialogs' title bars where the compositor will not.
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client wayland-cursor xkbcommon libdecor-0)
pkg_check_modules(WAYLAND_PROTOCOLS REQUIRED wayland-protocols)
pkg_get_variable(WAYLAND_PROTOCOLS_DIR wayland-protocols pkgdatadir)
pkg_get_variable(WAYLAND_SCANNER wayland-scanner wayland_scanner)

set(protocol_dir ${CMAKE_CURRENT_BINARY_DIR}/wayland_protocols)
file(MAKE_DIRECTORY ${protocol_dir})
foreach(protocol stable/xdg-shell/xdg-shell stable/viewporter/viewporter
        unstable/xdg-decoration/xdg-decoration-unstable-v1)
  get_filename_component(stem ${protocol} NAME)
  set(xml ${WAYLAND_PROTOCOLS_DIR}/${protocol}.xml)
  add_custom_command(
    OUTPUT ${protocol_dir}/${stem}-client-protocol.h ${protocol_dir}/${stem}-protocol.c
    COMMAND ${WAYLAND_SCANNER} client-header ${xml} ${protocol_dir}/${stem}-client-protocol.h
    COMMAND ${WAYLAND_SCANNER} private-code ${xml} ${protocol_dir}/${stem}-protocol.c
    DEPENDS ${xml}
    VERBATIM)
  target_sources(glim_display PRIVATE ${protocol_dir}/${stem}-client-protocol.h ${protocol_dir}/${stem}-protocol.c)
endforeach()
target_include_directories(glim_display PRIVATE ${protocol_dir})
target_link_libraries(glim_display PUBLIC PkgConfig::WAYLAND)
