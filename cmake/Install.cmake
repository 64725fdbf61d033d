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

# The pages carry the date of the newest release in the metainfo, so the
# same source gives the same pages whenever it is built.
file(READ ${CMAKE_SOURCE_DIR}/data/wrenchworks.metainfo.xml.in WW_METAINFO_TEXT)
string(REGEX MATCH "<release version=\"[^\"]*\" date=\"([0-9-]+)\"" _ "${WW_METAINFO_TEXT}")
set(WW_RELEASE_DATE ${CMAKE_MATCH_1})

# The manual page comes from the game's own option list.
set(WW_MAN_PAGE ${CMAKE_BINARY_DIR}/man/wrenchworks.6.gz)
add_custom_command(
  OUTPUT ${WW_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:wrenchworks> -DOUT=${WW_MAN_PAGE} -DDATE=${WW_RELEASE_DATE}
          -P ${CMAKE_SOURCE_DIR}/cmake/ManPageRun.cmake
  DEPENDS wrenchworks ${CMAKE_SOURCE_DIR}/cmake/ManPageRun.cmake
  COMMENT "Writing the manual page")

# The level-file format, for players who write their own --levels.
configure_file(data/wrenchworks-levels.5 ${CMAKE_BINARY_DIR}/man/wrenchworks-levels.5 @ONLY)
set(WW_LEVELS_PAGE ${CMAKE_BINARY_DIR}/man/wrenchworks-levels.5.gz)
add_custom_command(
  OUTPUT ${WW_LEVELS_PAGE}
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/man/wrenchworks-levels.5
  DEPENDS ${CMAKE_BINARY_DIR}/man/wrenchworks-levels.5
  COMMENT "Compressing the level-file page")

# The changelog as Debian keeps it: compressed, without a name or time stamp.
set(WW_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${WW_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${WW_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  COMMENT "Compressing the changelog")

add_custom_target(ww_desktop_files ALL DEPENDS ${WW_ICON_FILES} ${WW_MAN_PAGE} ${WW_LEVELS_PAGE} ${WW_CHANGELOG})

# The menu entry names the program the way its install finds it: on the
# PATH for `make install`, by its full path in /usr/games for the package
# (root's PATH and some desktop sessions lack /usr/games).
set(WW_EXEC wrenchworks)
set(WW_DESKTOP_FILE ${CMAKE_BINARY_DIR}/data/${WW_APP_ID}.desktop)
configure_file(data/wrenchworks.desktop.in ${WW_DESKTOP_FILE} @ONLY)
set(WW_PACKAGE_PREFIX /usr)
set(WW_EXEC ${WW_PACKAGE_PREFIX}/games/wrenchworks)
set(WW_PACKAGE_DESKTOP_FILE ${CMAKE_BINARY_DIR}/data/package/${WW_APP_ID}.desktop)
configure_file(data/wrenchworks.desktop.in ${WW_PACKAGE_DESKTOP_FILE} @ONLY)
set(WW_METAINFO_FILE ${CMAKE_BINARY_DIR}/data/${WW_APP_ID}.metainfo.xml)
configure_file(data/wrenchworks.metainfo.xml.in ${WW_METAINFO_FILE} @ONLY)

# ---- install ----

# One set of files, in two layouts: `game` is what `make install` puts under
# its prefix (the program in bin/); `deb` is the package's, with the program
# in games/ as Debian keeps games, and lintian's notes. `deb` is left out of a
# plain install, so a player's install never gets both.
function(ww_install_layout component bindir desktop_file)
  if(component STREQUAL "game")
    set(only "")
  else()
    set(only EXCLUDE_FROM_ALL)
  endif()
  install(TARGETS wrenchworks RUNTIME DESTINATION ${bindir} COMPONENT ${component} ${only})
  install(FILES ${desktop_file} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${component} ${only})
  install(FILES ${WW_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${component} ${only})
  install(DIRECTORY ${WW_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
          COMPONENT ${component} ${only})
  install(FILES ${WW_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT ${component} ${only})
  install(FILES ${WW_LEVELS_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man5 COMPONENT ${component} ${only})
  # The game reads its levels from itself; the copy is for players who write
  # their own with --levels.
  install(FILES data/levels.toml DESTINATION ${CMAKE_INSTALL_DATADIR}/wrenchworks COMPONENT ${component} ${only})
  install(FILES packaging/copyright ${WW_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wrenchworks
          COMPONENT ${component} ${only})
endfunction()

ww_install_layout(game ${CMAKE_INSTALL_BINDIR} ${WW_DESKTOP_FILE})
ww_install_layout(deb games ${WW_PACKAGE_DESKTOP_FILE})
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME wrenchworks COMPONENT deb EXCLUDE_FROM_ALL)

# The manifest lists the installed paths without DESTDIR. Beside it goes the
# DESTDIR of the same install, so uninstalling removes the files where they
# were put, whatever DESTDIR (if any) the uninstall is given.
install(CODE [[
  if(CMAKE_INSTALL_COMPONENT)
    set(ww_manifest "install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
  else()
    set(ww_manifest "install_manifest.txt")
  endif()
  file(WRITE "${CMAKE_CURRENT_BINARY_DIR}/${ww_manifest}.destdir" "$ENV{DESTDIR}")
]] ALL_COMPONENTS)

# CMake has no uninstall of its own: remove what the last install listed.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -P ${CMAKE_SOURCE_DIR}/cmake/UninstallRun.cmake
  COMMENT "Removing the installed files")

# ---- Debian package (`cmake --build build --target package`) ----

set(CPACK_GENERATOR DEB)
# Staging the component (not the whole project) makes CPack write
# install_manifest_deb.txt: the player's install_manifest.txt, which
# `make uninstall` reads, is never replaced by the staging paths.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};deb;/")
set(CPACK_PACKAGE_NAME wrenchworks)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Wrenchworks developers")
set(CPACK_PACKAGE_CONTACT "The Wrenchworks developers <developers@wrenchworks.example>")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D car-mechanic game: repair cars, then test-drive them")
# Lines of at most 80 columns: the control file keeps them as written.
set(CPACK_PACKAGE_DESCRIPTION
  "You are the mechanic of a small garage. Each of the fifteen levels brings a\n"
  "car and a list of jobs: wheel repair, painting, dent removal, stickering,\n"
  "engine and light repair and, on some levels, a test drive through\n"
  "checkpoints. Every level runs against a countdown, and finished levels pay\n"
  "coins that buy tools in the shop.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${WW_PACKAGE_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageStripRun.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://wrenchworks.example/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The GL and EGL libraries are opened at run time (SDL opens libGL.so.1,
# libepoxy libEGL.so.1), so no ELF dependency names them and dpkg-shlibdeps
# misses them. Install.RuntimeLibraries traces a run and fails when one is
# missing here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1")
# Mesa's drivers: libgl1 finds one through libglvnd, which takes any vendor.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

# ---- checks, run by ctest ----

add_test(NAME Install.IntoDestdir
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-install.sh ${CMAKE_BINARY_DIR} ${WW_APP_ID} ${PROJECT_VERSION})
add_test(NAME Install.UninstallRemovesWhereInstalled
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-uninstall.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set(WW_INSTALL_TESTS Install.IntoDestdir Install.UninstallRemovesWhereInstalled)
if(NOT WW_SANITIZE)
  # The package of a sanitizer build is no package anyone would ship.
  add_test(NAME Install.DebianPackage
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/check-package.sh ${CMAKE_BINARY_DIR} ${WW_APP_ID})
  list(APPEND WW_INSTALL_TESTS Install.DebianPackage)
endif()
# Each writes the build's component manifests; one at a time, so none reads
# another's.
set_tests_properties(${WW_INSTALL_TESTS} PROPERTIES RESOURCE_LOCK install_manifests)
