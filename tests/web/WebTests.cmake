# The unit tests compiled to WebAssembly, run under node by ./web test-unit (tests/web/node-tests.sh).
# Tests that cannot apply in a browser build are skipped by name in tests/web/node-exclusions.txt.
file(GLOB_RECURSE WEB_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
list(FILTER WEB_TEST_SOURCES EXCLUDE REGEX "/tests/(window|fuzz|board|web|memory)/")
file(STRINGS ${CMAKE_SOURCE_DIR}/tests/web/node-exclusions.txt WEB_TEST_EXCLUSIONS REGEX "^file ")
foreach(line IN LISTS WEB_TEST_EXCLUSIONS)
  string(REGEX REPLACE "^file +([^ #]+).*" "\\1" excluded "${line}")
  list(REMOVE_ITEM WEB_TEST_SOURCES ${CMAKE_SOURCE_DIR}/${excluded})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/web/node-exclusions.txt)
add_executable(meteorward_tests ${WEB_TEST_SOURCES})
target_link_libraries(meteorward_tests PRIVATE mw_game mw_engine_internal GTest::gtest_main)
target_include_directories(meteorward_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
# No process can be started from WebAssembly: the tests that start the leaderboard server are skipped.
target_compile_definitions(meteorward_tests PRIVATE
  METEORWARD_TEST_FIXTURES="${CMAKE_SOURCE_DIR}/tests/fixtures"
  METEORWARD_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
  METEORWARD_BOARD_EXE="/nonexistent/meteorward-board")
target_link_options(meteorward_tests PRIVATE ${WEB_NODE_LINK} -sINITIAL_MEMORY=256MB)
