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

# Maths whose bits differ between C libraries, in code that feeds play: path | line 3 | forbidden?
set(maths_cases
  "src/game/m/Heading.cpp|float h = std::atan2(y, x)|yes"
  "src/game/m/Cfloat.cpp|float s = sinf(a)|yes"
  "src/game/m/Global.cpp|return ::cos(a)|yes"
  "src/scenes/m/Ease.cpp|return std::pow(2.f, t)|yes"
  "src/app/m/Bot.cpp|float h = std::acos(d)|yes"
  "src/engine/m/Turn.cpp|xf.q.Set(angle)|yes"
  "src/engine/m/Rot.cpp|b2Rot r(angle)|yes"
  "src/engine/m/Box.cpp|box.SetAsBox(hx, hy, c, angle)|yes"
  "src/game/m/Ours.cpp|float h = Atan2(y, x) + Sin(a) * Exp2(t)|no"
  "src/game/m/Exact.cpp|float l = std::sqrt(x) + std::floor(y) + std::fabs(z)|no"
  "src/game/m/Member.cpp|float v = curve.cos(a) + Trig::sin(b) + cosine(c)|no"
  "src/game/m/Commented.cpp|float s = Sin(a) // not std::sin(a)|no"
  "src/engine/m/Plain.cpp|box.SetAsBox(hx, hy) + r.SetIdentity()|no"
  "src/engine/render/Draw.cpp|float a = std::atan2(m.y, m.x)|no"
  "src/engine/sdl/Blit.cpp|float s = std::sin(a)|no")
foreach(c IN LISTS maths_cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 path)
  list(GET parts 1 code)
  file(WRITE "${WORK}/${path}" "// fixture\n#include <cmath>\n${code}\n")
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${WORK} -P ${CHECK}
  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with forbidden includes:\n${out}${err}")
endif()

set(failures "")
# Each case of `list` must be reported as `what` on line 3 exactly when it is forbidden.
function(expect_reports list what)
  foreach(c IN LISTS ${list})
    string(REPLACE "|" ";" parts "${c}")
    list(GET parts 0 path)
    list(GET parts 2 forbidden)
    string(FIND "${err}" "${path}:3: ${what}" at)
    if(forbidden STREQUAL "yes" AND at EQUAL -1)
      list(APPEND failures "${what} not reported: ${path}")
    elseif(forbidden STREQUAL "no" AND NOT at EQUAL -1)
      list(APPEND failures "${what} reported but allowed: ${path}")
    endif()
  endforeach()
  set(failures ${failures} PARENT_SCOPE)
endfunction()
expect_reports(cases "includes")
expect_reports(maths_cases "platform maths")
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
