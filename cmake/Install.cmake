# The game's place on a Linux desktop: what `cmake --install` puts where,
# the files made for it at build time (icons, manual page, desktop entry,
# AppStream metainfo), an uninstall target and the Debian package.
#
# Everything is one install component, so a check or CPack can install into
# a scratch DESTDIR (`--component game`, which writes install_manifest_game.txt)
# without overwriting the manifest of the player's own `make install`.

include(GNUInstallDirs)

# Installing and packaging never build: `make install` and `make package`
# build first, and the package check runs while other tests use the game, so
# a relink under them (a new commit changes the version source) must not happen.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

# ---- generated at build time ----

# Icons come out of the game's own art code: the same badge as the splash.
set(WW_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(WW_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
add_executable(ww_icons src/buildtools/IconTool.cpp)
target_link_libraries(ww_icons PRIVATE ww_game)
set(WW_ICON_FILES ${WW_ICON_DIR}/hicolor/scalable/apps/${WW_APP_ID}.svg)
foreach(size IN LISTS WW_ICON_SIZES)
  list(APPEND WW_ICON_FILES ${WW_ICON_DIR}/hicolor/${size}x${size}/apps/${WW_APP_ID}.png)
endforeach()
add_custom_command(
  OUTPUT ${WW_ICON_FILES}
  COMMAND ww_icons ${WW_ICON_DIR} ${WW_APP_ID} ${WW_ICON_SIZES}
  DEPENDS ww_icons
  COMMENT "Drawing the desktop icons")

# The manual page comes from the game's own option list.
set(WW_MAN_PAGE ${CMAKE_BINARY_DIR}/man/wrenchworks.6.gz)
add_custom_command(
  OUTPUT ${WW_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:wrenchworks> -DOUT=${WW_MAN_PAGE}
          -P ${CMAKE_SOURCE_DIR}/cmake/ManPageRun.cmake
  DEPENDS wrenchworks ${CMAKE_SOURCE_DIR}/cmake/ManPageRun.cmake
  COMMENT "Writing the manual page")

add_custom_target(ww_desktop_files ALL DEPENDS ${WW_ICON_FILES} ${WW_MAN_PAGE})

set(WW_DESKTOP_FILE ${CMAKE_BINARY_DIR}/data/${WW_APP_ID}.desktop)
set(WW_METAINFO_FILE ${CMAKE_BINARY_DIR}/data/${WW_APP_ID}.metainfo.xml)
configure_file(data/wrenchworks.desktop.in ${WW_DESKTOP_FILE} @ONLY)
configure_file(data/wrenchworks.metainfo.xml.in ${WW_METAINFO_FILE} @ONLY)

# ---- install ----

set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
install(TARGETS wrenchworks RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${WW_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${WW_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${WW_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${WW_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The game reads its levels from itself; the copy is for players who write
# their own with --levels.
install(FILES data/levels.toml DESTINATION ${CMAKE_INSTALL_DATADIR}/wrenchworks)

# CMake has no uninstall of its own: remove what the last install listed.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/UninstallRun.cmake
  COMMENT "Removing the installed files")

# ---- Debian package (`cmake --build build --target package`) ----

set(CPACK_GENERATOR DEB)
# Staging the component (not the whole project) makes CPack write
# install_manifest_game.txt: the player's install_manifest.txt, which
# `make uninstall` reads, is never replaced by the staging paths.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_PACKAGE_NAME wrenchworks)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Wrenchworks developers")
set(CPACK_PACKAGE_CONTACT "The Wrenchworks developers <developers@wrenchworks.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D car-mechanic game: repair cars, then test-drive them")
set(CPACK_PACKAGE_DESCRIPTION
  "You are the mechanic of a small garage. Each of the fifteen levels brings a car and a\n"
  "list of jobs: wheel repair, painting, dent removal, stickering, engine and light repair\n"
  "and, on some levels, a test drive through checkpoints. Every level runs against a\n"
  "countdown, and finished levels pay coins that buy tools in the shop.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://wrenchworks.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Mesa's drivers are loaded at run time, so no shared library names them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

# ---- checks, run by ctest ----

add_test(NAME Install.IntoDestdir
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-install.sh ${CMAKE_BINARY_DIR} ${WW_APP_ID} ${PROJECT_VERSION})
if(NOT WW_SANITIZE)
  # The package of a sanitizer build is no package anyone would ship.
  add_test(NAME Install.DebianPackage
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-package.sh ${CMAKE_BINARY_DIR} ${WW_APP_ID})
endif()
