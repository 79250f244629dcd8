# The browser build (emcmake): the same engine, game and scenes compiled to WebAssembly, with the
# libraries ./web builds from Debian's sources (found through CMAKE_PREFIX_PATH). It makes:
#   meteorward.js/.wasm       the page's game (browser file system, preloaded assets)
#   meteorward-node.js/.wasm  the same game for node, on the host's files (./web node)
#   meteorward_tests.js       the unit tests for node
# The page finds its assets and fonts at the same paths as the build machine (preloaded there).
# Only what differs from the desktop build is here; the sources are the globs of the main file.

find_package(box2d CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
# SDL2_image reads and writes PNG with its built-in stb code; its package still asks for libpng.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(Freetype CONFIG REQUIRED NAMES freetype)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(GTest CONFIG REQUIRED)

# The library gaps of this emscripten's libc++ are filled before every file; exceptions are real
# (the save reader catches running out of memory).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine "SHELL:-include ${CMAKE_SOURCE_DIR}/src/engine/StdCompat.h")
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -sEXIT_RUNTIME=1 -sDISABLE_EXCEPTION_CATCHING=0
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/src/engine/web/library_meteorward.js")

add_library(mw_engine STATIC ${ENGINE_SOURCES})
target_include_directories(mw_engine PUBLIC src ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(mw_engine PRIVATE box2d::box2d)
target_compile_definitions(mw_engine PUBLIC METEORWARD_ASSET_DIR="${CMAKE_SOURCE_DIR}/assets")
configure_file(src/engine/Version.h.in ${CMAKE_BINARY_DIR}/generated/engine/Version.h @ONLY)

add_library(mw_sdl STATIC ${SDL_SOURCES})
target_link_libraries(mw_sdl PUBLIC mw_engine
  PRIVATE SDL2::SDL2-static SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static)

add_library(mw_engine_internal INTERFACE)
target_link_libraries(mw_engine_internal INTERFACE mw_engine mw_sdl box2d::box2d
  SDL2::SDL2-static SDL2_image::SDL2_image-static SDL2_ttf::SDL2_ttf-static SDL2_mixer::SDL2_mixer-static)

add_library(mw_game STATIC ${GAME_SOURCES} ${APP_SOURCES})
target_link_libraries(mw_game PUBLIC mw_engine mw_sdl)

# Audio set-up in SDL's emscripten driver calls these helpers by name: they must be linked in.
set(WEB_LINK_FILE ${CMAKE_BINARY_DIR}/web-link-funcs.txt)
file(WRITE ${WEB_LINK_FILE} "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")

# Node runs the game and the tests on the host's own files.
set(WEB_NODE_LINK "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/engine/web/node_pre.js" -sNODERAWFS=1 -sENVIRONMENT=node "@${WEB_LINK_FILE}" -sEXPORTED_FUNCTIONS=_main,_htons,_ntohs)

add_executable(meteorward-node src/app/main.cpp)
target_link_libraries(meteorward-node PRIVATE mw_game)
target_link_options(meteorward-node PRIVATE ${WEB_NODE_LINK})

add_executable(meteorward src/app/main.cpp)
target_link_libraries(meteorward PRIVATE mw_game)

# The page's first frame needs only the glyphs of the game's own texts: the faces are cut down to
# them here, and the page fetches the whole faces (and the music, which plays only after a tap)
# once it is running (scripts/web/make_dist.py, packaging/web/late.js). fontTools is Debian's.
set(WEB_FONTS /usr/share/fonts/opentype/unifont)
set(WEB_SUBSET_DIR ${CMAKE_BINARY_DIR}/web-fonts)
set(WEB_TABLES ${CMAKE_SOURCE_DIR}/assets/Localization.csv)
file(GLOB_RECURSE WEB_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(WEB_SUBSETS)
foreach(face unifont unifont_jp)
  add_custom_command(OUTPUT ${WEB_SUBSET_DIR}/${face}.otf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_SUBSET_DIR}
    COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/web/font_subset.py --root ${CMAKE_SOURCE_DIR}
      --table ${WEB_TABLES} --font ${WEB_FONTS}/${face}.otf --out ${WEB_SUBSET_DIR}/${face}.otf
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web/font_subset.py ${WEB_TABLES} ${WEB_TEXT_SOURCES}
    VERBATIM)
  list(APPEND WEB_SUBSETS ${WEB_SUBSET_DIR}/${face}.otf)
endforeach()
add_custom_target(web_fonts DEPENDS ${WEB_SUBSETS})
add_dependencies(meteorward web_fonts)
target_link_options(meteorward PRIVATE -sENVIRONMENT=web,worker -lidbfs.js -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=[FS,callMain,UTF8ToString] -sINVOKE_RUN=0 -sMIN_WEBGL_VERSION=1
  -sEXPORTED_FUNCTIONS=_main,_meteorward_probe,_meteorward_files_arrived,_meteorward_text,_htons,_ntohs
  "@${WEB_LINK_FILE}" "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets"
  "SHELL:--exclude-file '*/sounds/music_*.wav'"
  "SHELL:--preload-file ${WEB_SUBSET_DIR}/unifont.otf@${WEB_FONTS}/unifont.otf"
  "SHELL:--preload-file ${WEB_SUBSET_DIR}/unifont_jp.otf@${WEB_FONTS}/unifont_jp.otf")
set_property(TARGET meteorward APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/engine/web/library_meteorward.js ${WEB_SUBSETS})

include(${CMAKE_SOURCE_DIR}/tests/web/WebTests.cmake)
