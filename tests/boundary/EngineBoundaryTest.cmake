# Writes a small source tree with one file per kind of include and runs the boundary check on it:
# every forbidden include must be reported by file and line, and no allowed one.
# cmake -DCHECK=<CheckEngineBoundary.cmake> -DWORK=<scratch dir> -P EngineBoundaryTest.cmake

file(REMOVE_RECURSE "${WORK}")

# path | include | forbidden?
set(cases
  "src/game/a/Allowed.h|\"engine/physics/Collider2D.h\"|no"
  "src/game/a/Internal.cpp|\"engine/physics/internal/PhysicsWorld.h\"|yes"
  "src/game/a/Box.cpp|<box2d/b2_shape.h>|yes"
  "src/scenes/Sdl.h|<SDL.h>|yes"
  "src/scenes/SdlPart.cpp|\"engine/sdl/TextRenderer.h\"|yes"
  "src/scenes/Headless.cpp|\"engine/headless/HeadlessBackend.h\"|yes"
  "src/game/Backend.cpp|\"engine/Backend.h\"|yes"
  "src/game/Http.cpp|<httplib.h>|yes"
  "src/game/Sound.cpp|\"engine/audio/AudioDevice.h\"|yes"
  "src/game/UsesAudio.cpp|\"engine/audio/AudioSource.h\"|no"
  "src/app/PicksBackend.cpp|\"engine/sdl/SdlBackend.h\"|no"
  "src/app/Headless.cpp|\"engine/headless/HeadlessBackend.h\"|no"
  "src/app/Wraps.h|\"engine/Backend.h\"|no"
  "src/app/SdlPart.cpp|\"engine/sdl/DrawListRenderer.h\"|yes"
  "src/app/Internal.cpp|\"engine/physics/internal/TriggerPairs.h\"|yes"
  "tools/shots/main.cpp|\"engine/sdl/SdlBackend.h\"|no"
  "tools/shots/Peek.h|\"engine/ui/internal/UiTree.h\"|yes"
  "src/engine/physics/Leaky.h|\"engine/physics/internal/TriggerPairs.h\"|yes"
  "src/engine/physics/internal/Inside.h|<box2d/b2_shape.h>|no"
  "src/engine/sdl/Renderer.h|<SDL.h>|no")

foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 path)
  list(GET parts 1 target)
  # A comment and the standard library first, so the include is on line 3.
  file(WRITE "${WORK}/${path}" "// fixture\n#include <vector>\n#include ${target}\n")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK}
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with forbidden includes:\n${out}${err}")
endif()

set(failures "")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 path)
  list(GET parts 2 forbidden)
  string(FIND "${err}" "${path}:3: includes" at)
  if(forbidden STREQUAL "yes" AND at EQUAL -1)
    list(APPEND failures "not reported: ${path}")
  elseif(forbidden STREQUAL "no" AND NOT at EQUAL -1)
    list(APPEND failures "reported but allowed: ${path}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}\n--- check output:\n${err}")
endif()

# And a clean tree passes.
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/src/game/Fine.cpp" "#include \"engine/Object.h\"\n#include <vector>\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the check refused a clean tree:\n${err}")
endif()
