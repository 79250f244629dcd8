# Fails when code above the engine includes what only the engine may see. Run by the build
# (cmake -DROOT=<source dir> -P CheckEngineBoundary.cmake); docs/engine.md states the rules.
#
# - game and scene code: no engine internal (an internal/ folder), no backend (engine/Backend.h,
#   the backends' sound device engine/audio/AudioDevice.h, engine/sdl/, engine/headless/) and no
#   library the engine wraps (SDL, Box2D, the HTTP client);
# - app code and the programs in tools/: the same, except the backend interface and the two
#   backends' own headers, which they need to pick and wrap a backend;
# - the engine's public headers: no internal and no wrapped library, so nothing leaks through them.
# - code whose results feed play (game, scenes, app, and the engine outside its drawing folders
#   render/ and sdl/): no C library float maths (sin, cos, atan2, pow, exp, log, fmod, ...) and no
#   Box2D rotation made from an angle, which turns it with the C library's sine. Those differ
#   between C libraries, so a game would not replay on another platform; engine/FloatMath.h has
#   the game's own. Square root, floor and the like are exact everywhere and allowed.

if(NOT ROOT)
  message(FATAL_ERROR "CheckEngineBoundary: pass -DROOT=<source dir>")
endif()

set(internal_rule "engine/([^\"]*/)?internal/")
set(library_rule "^<(SDL|box2d/|httplib|curl/)")
set(backend_rule "^\"engine/(Backend\\.h|audio/AudioDevice\\.h|sdl/|headless/)")
set(app_backends "^\"engine/(Backend|sdl/SdlBackend|headless/HeadlessBackend)\\.h\"")

set(maths_names "sin|cos|tan|asin|acos|atan|atan2|sinh|cosh|tanh|asinh|acosh|atanh|exp|exp2|expm1|log|log2|log10|log1p|pow|fmod|remainder|remquo|hypot|cbrt|erf|erfc|tgamma|lgamma")
set(maths_rules
  "std::(${maths_names})f?[ \t]*\\("
  "(^|[^A-Za-z0-9_.:>])(::)?(${maths_names})f?[ \t]*\\("
  "b2Rot[ \t]*[A-Za-z0-9_]*[ \t]*\\([ \t]*[^) \t]"
  "q\\.Set[ \t]*\\("
  "SetAsBox[ \t]*\\([^;)]*,[^;)]*,[^;)]*,")

set(violations "")

# Appends to `violations` every include in `file` that `kind` forbids.
function(check_file file kind)
  file(STRINGS "${file}" lines)
  set(n 0)
  set(found "")
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"][^>\"]*[>\"])")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    set(reason "")
    if(target MATCHES "${internal_rule}")
      set(reason "an engine internal")
    elseif(target MATCHES "${library_rule}")
      set(reason "a library only the engine uses")
    elseif(NOT kind STREQUAL "engine" AND target MATCHES "${backend_rule}")
      if(NOT (kind STREQUAL "app" AND target MATCHES "${app_backends}"))
        set(reason "a backend header")
      endif()
    endif()
    if(reason)
      file(RELATIVE_PATH rel "${ROOT}" "${file}")
      list(APPEND found "${rel}:${n}: includes ${target}, ${reason}")
    endif()
  endforeach()
  set(violations ${violations} ${found} PARENT_SCOPE)
endfunction()

# Appends to `violations` every call in `file` to maths that is not the same on every platform.
function(check_maths file)
  file(STRINGS "${file}" lines)
  set(n 0)
  set(found "")
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    foreach(rule IN LISTS maths_rules)
      if(code MATCHES "${rule}")
        file(RELATIVE_PATH rel "${ROOT}" "${file}")
        string(STRIP "${code}" shown)
        list(APPEND found "${rel}:${n}: platform maths in code that feeds play (use engine/FloatMath.h): ${shown}")
        break()
      endif()
    endforeach()
  endforeach()
  set(violations ${violations} ${found} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE game_files "${ROOT}/src/game/*.h" "${ROOT}/src/game/*.cpp"
  "${ROOT}/src/scenes/*.h" "${ROOT}/src/scenes/*.cpp")
file(GLOB_RECURSE app_files "${ROOT}/src/app/*.h" "${ROOT}/src/app/*.cpp" "${ROOT}/tools/*.h" "${ROOT}/tools/*.cpp")
file(GLOB_RECURSE engine_headers "${ROOT}/src/engine/*.h")
list(FILTER engine_headers EXCLUDE REGEX "/internal/|/src/engine/sdl/")
list(APPEND engine_headers "${ROOT}/src/engine/sdl/SdlBackend.h")

foreach(f IN LISTS game_files)
  check_file("${f}" game)
endforeach()
foreach(f IN LISTS app_files)
  check_file("${f}" app)
endforeach()
foreach(f IN LISTS engine_headers)
  if(EXISTS "${f}")
    check_file("${f}" engine)
  endif()
endforeach()

file(GLOB_RECURSE play_files "${ROOT}/src/game/*.h" "${ROOT}/src/game/*.cpp"
  "${ROOT}/src/scenes/*.h" "${ROOT}/src/scenes/*.cpp" "${ROOT}/src/app/*.h" "${ROOT}/src/app/*.cpp"
  "${ROOT}/src/engine/*.h" "${ROOT}/src/engine/*.cpp")
list(FILTER play_files EXCLUDE REGEX "/src/engine/(render|sdl)/")
foreach(f IN LISTS play_files)
  check_maths("${f}")
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Engine boundary crossed:\n${text}")
endif()
