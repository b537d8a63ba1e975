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
set(RB_HOMEPAGE_URL "" CACHE STRING "The project's home page, which holds screenshots/rally.png; empty: none")
set(RB_LICENSE "LicenseRef-proprietary" CACHE STRING "The game's licence as an SPDX expression")
set(RB_LICENSE_TEXT "All rights reserved. No licence to copy, modify or distribute Rally Beat has been granted yet."
    CACHE STRING "What the licence says, for the package's copyright file (its full text, or where to find it)")
set(RB_COPYRIGHT "2026 The Rally Beat developers" CACHE STRING "The copyright line: years and holders")
set(RB_RELEASE_DATE "2026-12-24" CACHE STRING "The date of this version's release (YYYY-MM-DD)")
set(RB_DEBIAN_REVISION 1 CACHE STRING "The Debian package's revision of this version (its version: VERSION-REVISION)")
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
set(RB_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/rallybeat)
# The Debian copyright file (machine-readable) and changelog, from the settings above; the
# changelog's one entry is this version, dated its release day, so the package builds the same.
string(REPLACE "\n" "\n " RB_LICENSE_TEXT_DEP5 " ${RB_LICENSE_TEXT}")
execute_process(COMMAND date -u -R -d "${RB_RELEASE_DATE} 00:00:00" OUTPUT_VARIABLE RB_RELEASE_DATE_RFC2822
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/copyright.in ${RB_PACKAGING_OUT}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${RB_PACKAGING_OUT}/changelog.Debian @ONLY)
execute_process(COMMAND date -u -d "${RB_RELEASE_DATE} 00:00:00" +%s OUTPUT_VARIABLE RB_RELEASE_EPOCH
                OUTPUT_STRIP_TRAILING_WHITESPACE)
add_custom_command(OUTPUT ${RB_PACKAGING_OUT}/changelog.Debian.gz
  COMMAND gzip -9nkf ${RB_PACKAGING_OUT}/changelog.Debian
  DEPENDS ${RB_PACKAGING_OUT}/changelog.Debian)
# The manual pages (section 6, games), made from each program's --help by help2man, with where
# the player's songs and progress are kept: under a home of "~", so that the page shows the
# reader's folder, not the one of whoever built it.
set(RB_MAN_PAGES)
foreach(program rallybeat rallybeat-import)
  set(page ${RB_PACKAGING_OUT}/man/${program}.6)
  if(program STREQUAL rallybeat)
    set(what "a rhythm game: a table-tennis rally played to a song")
  else()
    set(what "import your own music as a Rally Beat song")
  endif()
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${RB_PACKAGING_OUT}/man
    COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME SOURCE_DATE_EPOCH=${RB_RELEASE_EPOCH} SDL_VIDEODRIVER=dummy
            HOME=~ help2man --no-info --section=6 --name=${what} --include=${PROJECT_SOURCE_DIR}/packaging/debian/rallybeat.h2m
            --output=${page} $<TARGET_FILE:${program}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/packaging/debian/rallybeat.h2m
    COMMENT "Writing the manual page of ${program}")
  list(APPEND RB_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(rb_docs ALL DEPENDS ${RB_MAN_PAGES} ${RB_PACKAGING_OUT}/changelog.Debian.gz)
# The desktop entry is written when installing, for the prefix installed to (cmake --install
# --prefix may name another than the one configured): its Exec names the executable alone where
# the prefix's folder is on every user's PATH, else by its full path.
set(RB_EXEC "@RB_EXEC@")  # filled in when installing
configure_file(${PROJECT_SOURCE_DIR}/packaging/rallybeat.desktop.in ${RB_PACKAGING_OUT}/desktop.in @ONLY)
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
install(CODE "
  set(RB_EXEC \"\${CMAKE_INSTALL_PREFIX}/${RB_INSTALL_BINDIR}/rallybeat\")
  if(RB_EXEC MATCHES \"^/usr/(local/)?(bin|games)/rallybeat$\")
    set(RB_EXEC rallybeat)
  endif()
  configure_file(\"${RB_PACKAGING_OUT}/desktop.in\" \"${RB_PACKAGING_OUT}/${RB_APP_ID}.desktop\" @ONLY)
  file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\" TYPE FILE
       FILES \"${RB_PACKAGING_OUT}/${RB_APP_ID}.desktop\")")
install(FILES ${RB_PACKAGING_OUT}/${RB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${RB_PACKAGING_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${RB_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${RB_PACKAGING_OUT}/copyright ${RB_PACKAGING_OUT}/changelog.Debian.gz DESTINATION ${RB_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME rallybeat)

# `cmake --build BUILD --target uninstall` undoes the last `cmake --install` of this build.
add_custom_target(uninstall COMMAND ${PROJECT_SOURCE_DIR}/scripts/uninstall.sh ${CMAKE_BINARY_DIR} VERBATIM)

set(CPACK_PACKAGE_NAME rallybeat)
set(CPACK_PACKAGE_VENDOR "The Rally Beat developers")
set(CPACK_PACKAGE_CONTACT "${RB_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rhythm game: a table-tennis rally played to a song")
set(CPACK_PACKAGE_DESCRIPTION "Every flight of the ball lands on a beat of the song; drag to keep the\npaddle under it. Four songs come with the game, and rallybeat-import brings\nyour own music.")
if(RB_HOMEPAGE_URL)
  set(CPACK_PACKAGE_HOMEPAGE_URL ${RB_HOMEPAGE_URL})
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${RB_DEBIAN_REVISION})
# The shared libraries the executables link are found by dpkg-shlibdeps; the font is read by
# path at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
# The executables go in stripped; scripts/make-package.sh keeps their debug symbols beside the
# build (build/package/debug/).
set(CPACK_STRIP_FILES ON)
include(CPack)
