# Install rules and the two Debian packages: `meteorward` (the game, component "game") and
# `meteorward-board` (the leaderboard server, component "board"). The installed game finds its
# assets at ../share/meteorward from its own folder (/usr/games), so the tree below any prefix
# works as it is unpacked.
include(GNUInstallDirs)

set(METEORWARD_APP_ID org.meteorward.Meteorward)
set(METEORWARD_DATA_DIR ${CMAKE_INSTALL_DATADIR}/meteorward)
# Debian keeps games in /usr/games; their man pages in section 6.
set(METEORWARD_GAMES_DIR games)
set(PKG_OUT ${CMAKE_BINARY_DIR}/packaging)

# Man pages and the changelog go in compressed, as Debian keeps them; -n leaves no time stamp.
function(meteorward_gzip source out)
  configure_file(${source} ${out} @ONLY)
  execute_process(COMMAND gzip -9nf ${out} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# --- the game
install(TARGETS meteorward RUNTIME DESTINATION ${METEORWARD_GAMES_DIR} COMPONENT game)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${METEORWARD_DATA_DIR} COMPONENT game)
configure_file(${CMAKE_CURRENT_LIST_DIR}/${METEORWARD_APP_ID}.metainfo.xml
  ${PKG_OUT}/${METEORWARD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${METEORWARD_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
install(FILES ${PKG_OUT}/${METEORWARD_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor
  COMPONENT game)
meteorward_gzip(${CMAKE_CURRENT_LIST_DIR}/meteorward.6 ${PKG_OUT}/meteorward.6)
install(FILES ${PKG_OUT}/meteorward.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)

# --- the leaderboard server
install(TARGETS meteorward-board RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT board)
meteorward_gzip(${CMAKE_CURRENT_LIST_DIR}/meteorward-board.1 ${PKG_OUT}/meteorward-board.1)
install(FILES ${PKG_OUT}/meteorward-board.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT board)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/board.ini
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/meteorward-board/examples COMPONENT board)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/meteorward-board.service DESTINATION /lib/systemd/system
  COMPONENT board)

# Both packages carry the copyright file and the changelog in their own doc folder.
foreach(package IN ITEMS meteorward meteorward-board)
  string(REPLACE "-" "_" component_var ${package})
  set(PKG_NAME ${package})
  meteorward_gzip(${CMAKE_CURRENT_LIST_DIR}/changelog ${PKG_OUT}/${package}/changelog)
  if(package STREQUAL "meteorward")
    set(component game)
  else()
    set(component board)
  endif()
  install(FILES ${PKG_OUT}/${package}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

# `cpack -G DEB` in the build folder makes both packages; their library dependencies are read off
# the executables by dpkg-shlibdeps, the font the texts are drawn with is declared by hand.
set(CPACK_PACKAGE_NAME meteorward)
set(CPACK_PACKAGE_VENDOR "The Meteorward developers")
set(CPACK_PACKAGE_CONTACT "The Meteorward developers <games@meteorward.invalid>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# Each component's description starts with its own synopsis; CPack prepends a shared summary
# unless that summary is its own default, which this is.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game board)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://meteorward.invalid/")

set(CPACK_DEBIAN_GAME_PACKAGE_NAME meteorward)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-unifont")
set(CPACK_COMPONENT_GAME_DESCRIPTION "arcade game: defend a planet from meteorites with a laser beam
A planet sits in the centre of the screen and meteorites come at it in
scripted waves. Drag the two weapon ends inside the ring around the planet:
the laser beam between them destroys the meteorites it touches. Level-ups
offer skills, a menu keeps progress, class tiers and records, in English,
Japanese and Korean. There is a speed mode, a tutorial, replays of the best
games and world rankings on a leaderboard server.")

set(CPACK_DEBIAN_BOARD_PACKAGE_NAME meteorward-board)
set(CPACK_DEBIAN_BOARD_PACKAGE_SECTION net)
set(CPACK_COMPONENT_BOARD_DESCRIPTION "leaderboard server for the Meteorward arcade game
The server keeps the world rankings that the game's menu shows and uploads
to: any number of boards, each with its own write and read code, stored in
SQLite or, for several server processes, in PostgreSQL. It bounds the size
and time of every request. A systemd unit runs it as its own user with a
state folder in /var/lib/meteorward-board.")
include(CPack)

# The packages are built, linted and tried from a temporary root by the test suite (the normal
# build only: the sanitizer build's executables need the sanitizer runtime).
if(NOT METEORWARD_SANITIZE)
  add_test(NAME package_unpacks_and_runs
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-package.sh ${CMAKE_BINARY_DIR} ${METEORWARD_APP_ID})
  set_tests_properties(package_unpacks_and_runs PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
