// The game core with every pool, as in the game scene, with helpers to take skills and to tap the
// skill buttons with a finger.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "game/core/CoreSceneFixture.h"
#include "game/skills/LevelUpPanel.h"
#include "game/skills/SkillCatalogue.h"

namespace mw {

// Test output names the skill rather than its bytes.
inline void PrintTo(Skill s, std::ostream* os) { *os << Number(s) << " (" << SkillOf(s).name << ")"; }

}  // namespace mw

namespace mw::test {

class SkillScene : public CoreSceneFixture {
protected:
    LevelUpPanel& Panel() { return *core.levelUpPanel; }

    // Opens a choice and takes skill `s` through its handler, `times` times over.
    void Choose(Skill s, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Panel().LevelUp();
            Panel().SkillHandler(s);
        }
    }

    // A finger down on button k and up on the next frame: a tap, in play-area pixels.
    void TapButton(int k) {
        Vec2 at = Panel().skillButtons[static_cast<size_t>(k)]->transform().position().xy();
        backend.Down(77, at.x, at.y);
        Frames(1);
        backend.Up(77, at.x, at.y);
        Frames(1);
    }

    static Object& Of(Object* o) { return *o; }
    template <class C>
    static Object& Of(C* c) {
        return c->object();
    }

    // Objects of a pool that are in play.
    template <class Pool>
    std::vector<Object*> Active() {
        std::vector<Object*> out;
        for (auto* c : Pool::instance->pooledObjects)
            if (c && Of(c).activeInHierarchy()) out.push_back(&Of(c));
        return out;
    }
    template <class Pool>
    int ActiveCount() {
        return static_cast<int>(Active<Pool>().size());
    }
};

}  // namespace mw::test
