// Scene references checked once when a scene is built: a missing one stops a test at once with its
// name; a release build logs one line and puts a hidden stand-in in its place.
#include "engine/Wiring.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/EngineFixture.h"

namespace mw {
namespace {

class WiringTest : public test::EngineFixture {
protected:
    // A controller's references as a builder left them: the panel and one of the two rows are there.
    struct Refs {
        Object* panel = nullptr;
        Text* title = nullptr;
        std::array<RectTransform*, 2> rows{};
        Transform* ground = nullptr;
    };
    Refs Partial() {
        Refs r;
        r.panel = &CreateObject("Panel");
        r.rows[0] = &RectTransform::Create("Row0", r.panel);
        return r;
    }
    static void Check(Refs& r, Wiring::OnMissing onMissing = Wiring::Default()) {
        Wiring("Owner", onMissing)
            .Require("panel", r.panel)
            .Require("title", r.title)
            .Require("rows", r.rows)
            .Require("ground", r.ground)
            .Done();
    }
};

TEST_F(WiringTest, InTestsAMissingReferenceFailsAtOnceNamingEveryOneMissing) {
    Refs r = Partial();
    const size_t objects = Scene::Live().objectCount();
    try {
        Check(r);
        FAIL() << "a scene missing references was accepted";
    } catch (const WiringError& e) {
        EXPECT_STREQ(e.what(), "Owner: the scene is missing title, rows[1], ground");
    }
    EXPECT_EQ(r.title, nullptr) << "nothing is made up when failing";
    EXPECT_EQ(Scene::Live().objectCount(), objects);
}

TEST_F(WiringTest, InReleaseEachMissingOneGetsAHiddenStandInAndOneLogLine) {
    Refs r = Partial();
    Object* panel = r.panel;
    RectTransform* row0 = r.rows[0];
    LogCapture log;
    Check(r, Wiring::OnMissing::StandIn);

    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Owner: the scene is missing title, rows[1], ground"));
    EXPECT_EQ(r.panel, panel) << "what the builder gave is kept";
    EXPECT_EQ(r.rows[0], row0);
    ASSERT_NE(r.title, nullptr);
    ASSERT_NE(r.rows[1], nullptr);
    ASSERT_NE(r.ground, nullptr);
    // Stand-ins are never drawn or run, even when the code shows them.
    r.title->object().SetActive(true);
    r.title->text = "shown";
    EXPECT_FALSE(r.title->object().activeInHierarchy());
    EXPECT_FALSE(r.rows[1]->object().activeInHierarchy());
    Frames(2);
}

}  // namespace
}  // namespace mw
