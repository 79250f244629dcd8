# Install rules and the Debian package. The installed game finds its assets at
# ../share/meteorward from its bin folder, so the tree below any prefix works as it is unpacked.
include(GNUInstallDirs)

set(METEORWARD_APP_ID org.meteorward.Meteorward)
set(METEORWARD_DATA_DIR ${CMAKE_INSTALL_DATADIR}/meteorward)

install(TARGETS meteorward RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET meteorward-board)
  install(TARGETS meteorward-board RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${METEORWARD_DATA_DIR})

configure_file(${CMAKE_CURRENT_LIST_DIR}/${METEORWARD_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/packaging/${METEORWARD_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${METEORWARD_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${METEORWARD_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_CURRENT_LIST_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
# Man pages go in compressed, as Debian keeps them.
foreach(page IN ITEMS meteorward.6 meteorward-board.6)
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${page})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${page} ${CMAKE_BINARY_DIR}/packaging/${page} @ONLY)
    execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/${page} COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endif()
endforeach()

# `cpack -G DEB` in the build folder makes the package; its library dependencies are read off
# the executables by dpkg-shlibdeps, the font the texts are drawn with is declared by hand.
set(CPACK_PACKAGE_NAME meteorward)
set(CPACK_PACKAGE_VENDOR "The Meteorward developers")
set(CPACK_PACKAGE_CONTACT "The Meteorward developers <games@meteorward.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-unifont")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${PROJECT_DESCRIPTION}
 A planet sits in the centre of the screen and meteorites come at it in
 scripted waves. Drag the two weapon ends inside the ring around the planet:
 the laser beam between them destroys the meteorites it touches. Level-ups
 offer skills, a menu keeps progress, class tiers and records, in English,
 Japanese and Korean.")
include(CPack)

# The package is built and tried from a temporary root by the test suite (the normal build only:
# the sanitizer build's executables need the sanitizer runtime).
if(NOT METEORWARD_SANITIZE)
  add_test(NAME package_unpacks_and_runs
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/check-package.sh ${CMAKE_BINARY_DIR} ${METEORWARD_APP_ID})
  set_tests_properties(package_unpacks_and_runs PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
