# Installing Rally Beat like a Linux game, and packaging it for Debian:
#   bin/rallybeat, bin/rallybeat-import   (games/ in the Debian package: RB_INSTALL_BINDIR)
#   share/games/rallybeat/          the game's assets (found from the executable's prefix), where
#                                   games keep theirs, never the folder of the player's data
#   share/applications/ID.desktop   the desktop entry
#   share/metainfo/ID.metainfo.xml  the AppStream description
#   share/icons/hicolor/NxN/apps/ID.png   the icon, drawn by rallybeat-icon at build time
# The player's data (saved progress, imported songs) lives in the XDG data directory, never
# under the prefix. `cpack -G DEB` turns the same layout into a package installed under /usr.
include(GNUInstallDirs)

# What the package metadata says of the project. The game has no web domain, home page or
# licence of its own yet, so the defaults claim none: the ID lives under ".local", which no one
# owns; with no home page the metainfo names no URL and no screenshot (AppStream wants a
# screenshot at a web address, and packaging/screenshots/rally.png is the one to publish there);
# and without a licence granted, all rights are reserved; the package names its makers but no
# address, since none is published. Whoever publishes the game sets these to what is true then.
set(RB_APP_ID "local.rallybeat.rallybeat" CACHE STRING
    "AppStream and desktop ID: reverse DNS of a domain the project controls")
set(RB_HOMEPAGE_URL "" CACHE STRING "The project's home page, which holds screenshots/rally.png; empty: none")
set(RB_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence as an SPDX expression")
set(RB_PACKAGE_CONTACT "The Rally Beat developers (no contact address published)" CACHE STRING
    "The Debian package's maintainer, as \"Name <address>\" with an address that is answered")
if(RB_HOMEPAGE_URL)
  set(RB_METAINFO_LINKS "  <url type=\"homepage\">${RB_HOMEPAGE_URL}</url>
  <screenshots>
    <screenshot type=\"default\">
      <caption>A rally in the middle of a song</caption>
      <image type=\"source\" width=\"540\" height=\"960\">${RB_HOMEPAGE_URL}/screenshots/rally.png</image>
    </screenshot>
  </screenshots>
")
else()
  set(RB_METAINFO_LINKS "")
endif()

set(RB_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/rallybeat.desktop.in ${RB_PACKAGING_OUT}/${RB_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/rallybeat.metainfo.xml.in ${RB_PACKAGING_OUT}/${RB_APP_ID}.metainfo.xml
               @ONLY)

# The icon tree is drawn by code of our own (app/IconMain.cpp).
set(RB_ICON_STAMP ${RB_PACKAGING_OUT}/icons/48x48/apps/${RB_APP_ID}.png)
add_custom_command(OUTPUT ${RB_ICON_STAMP}
  COMMAND rallybeat-icon --out ${RB_PACKAGING_OUT}/icons --name ${RB_APP_ID}
  DEPENDS rallybeat-icon
  COMMENT "Drawing the icon at the usual sizes")
add_custom_target(rb_icons ALL DEPENDS ${RB_ICON_STAMP})

set(RB_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Where the executables go under the prefix (the Debian package: games, as the games policy asks)")
install(TARGETS rallybeat rallybeat-import RUNTIME DESTINATION ${RB_INSTALL_BINDIR})
# The songs' truth.json files measure the importer in the tests; the game never reads them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/games/rallybeat
        PATTERN truth.json EXCLUDE)
install(FILES ${RB_PACKAGING_OUT}/${RB_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${RB_PACKAGING_OUT}/${RB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${RB_PACKAGING_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

set(CPACK_PACKAGE_NAME rallybeat)
set(CPACK_PACKAGE_VENDOR "The Rally Beat developers")
set(CPACK_PACKAGE_CONTACT "${RB_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rhythm game: a table-tennis rally played to a song")
set(CPACK_PACKAGE_DESCRIPTION "Every flight of the ball lands on a beat of the song; drag to keep the paddle under it.\nFour songs come with the game, and rallybeat-import brings your own music.")
if(RB_HOMEPAGE_URL)
  set(CPACK_PACKAGE_HOMEPAGE_URL ${RB_HOMEPAGE_URL})
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared libraries the executables link are found by dpkg-shlibdeps; the font is read by
# path at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
