# The installed game and its Debian package. The program goes to CMAKE_INSTALL_BINDIR and its
# assets to CMAKE_INSTALL_DATADIR/rolvex (games/ and share/games/ by default); it finds them from
# its own folder, so any prefix or DESTDIR works. Beside them, what a desktop looks for: the menu
# entry, the icon drawn from the logo, the AppStream metadata. `cpack -G DEB` in the build folder
# makes the package for /usr.
set(ROLVEX_APP_ID com.nuvra.rolvex)  # the application identifier: desktop entry, icon, metadata

# The release's date, from its entry in the changelog, which each version must have.
file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" _release REGEX "^## ${PROJECT_VERSION} \\([0-9-]+\\)$")
if(NOT _release MATCHES "\\(([0-9]+-[0-9]+-[0-9]+)\\)")
  message(FATAL_ERROR "CHANGELOG.md has no entry \"## ${PROJECT_VERSION} (YYYY-MM-DD)\" for this version")
endif()
set(ROLVEX_RELEASE_DATE "${CMAKE_MATCH_1}")

install(TARGETS rolvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/rolvex/assets)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ROLVEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
set(ROLVEX_METAINFO "${PROJECT_BINARY_DIR}/packaging/${ROLVEX_APP_ID}.metainfo.xml")
configure_file(${PROJECT_SOURCE_DIR}/packaging/${ROLVEX_APP_ID}.metainfo.xml.in "${ROLVEX_METAINFO}" @ONLY)
install(FILES "${ROLVEX_METAINFO}" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The icon: the logo drawn at the theme's usual sizes, and as it is for any other size.
find_program(ROLVEX_RSVG_CONVERT rsvg-convert REQUIRED)  # Debian librsvg2-bin
set(_logo "${PROJECT_SOURCE_DIR}/assets/ui/logo.svg")
set(_icons)
foreach(_size 48 128 256)
  set(_icon "${PROJECT_BINARY_DIR}/packaging/icons/${_size}/${ROLVEX_APP_ID}.png")
  add_custom_command(OUTPUT "${_icon}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/packaging/icons/${_size}"
    COMMAND ${ROLVEX_RSVG_CONVERT} --width ${_size} --height ${_size} --output "${_icon}" "${_logo}"
    DEPENDS "${_logo}" VERBATIM)
  install(FILES "${_icon}" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${_size}x${_size}/apps)
  list(APPEND _icons "${_icon}")
endforeach()
add_custom_target(rolvex_icons ALL DEPENDS ${_icons})
install(FILES "${_logo}" DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps RENAME ${ROLVEX_APP_ID}.svg)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rolvex)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Rolvex developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "endless arcade runner on a turning drum")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # rolvex_VERSION_ARCH.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Rolvex developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "The hero runs on top of a huge turning drum of three-lane path pieces: a tap
moves it one lane, obstacles end the run, and gems buy faster heroes.")
# The linked libraries through dpkg-shlibdeps; SDL2_mixer and librsvg are opened with dlopen after
# the first frame, which the scan cannot see, and the faces come from the font packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-mixer-2.0-0, librsvg2-2, fonts-dejavu-core, fonts-comfortaa, fonts-font-awesome")
include(CPack)
