// The banner of a watched game: shown only while watching, its controls answer the viewer's
// presses only, and the recorded touches pass through it to the game.
#include "game/replay/ReplayBanner.h"

#include <gtest/gtest.h>

#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/MenuSceneFixture.h"
#include "game/replay/ReplaySession.h"

namespace mw::test {
namespace {

class ReplayBannerTest : public MenuSceneFixture {
protected:
    void TearDown() override {
        ReplaySession::Reset();
        MenuSceneFixture::TearDown();
    }
    static Vec2 Centre(Image* control) { return control->object().Get<RectTransform>()->worldRect().center(); }
    static void ViewerTap(Image* control) {
        const Vec2 c = Centre(control);
        ReplaySession::ViewerTap(c.x, c.y);
    }
};

TEST_F(ReplayBannerTest, OnlyTheViewersPressesWorkTheControls) {
    for (int scene : {1, 2}) {
        SCOPED_TRACE(scene);
        OpenMenu();
        ReplaySession::Reset();
        SceneManager::LoadScene(scene);
        Frames(2);
        ReplayBanner* banner = ReplayBanner::instance;
        ASSERT_NE(banner, nullptr);
        EXPECT_FALSE(banner->bar->activeInHierarchy()) << "a game played, not watched, has no banner";
        ReplaySession::ViewerTap(Centre(banner->pauseButton).x, Centre(banner->pauseButton).y);
        EXPECT_FALSE(ReplaySession::watchPaused);

        ReplaySession::SetState(ReplaySession::State::Watching);
        Frames(1);
        ASSERT_TRUE(banner->bar->activeInHierarchy());
        // A recorded touch on the banner is the game's: it neither works the controls nor is
        // taken by the interface.
        const Vec2 p = Centre(banner->speedButtons[2]);
        EXPECT_FALSE(EventSystem::IsPointerOverUi(p));
        backend.Down(1, p.x, p.y);
        Frames(1);
        backend.Up(1, p.x, p.y);
        Frames(1);
        EXPECT_EQ(ReplaySession::watchSpeed, 1);

        ViewerTap(banner->speedButtons[2]);
        EXPECT_EQ(ReplaySession::watchSpeed, 4);
        ViewerTap(banner->pauseButton);
        EXPECT_TRUE(ReplaySession::watchPaused);
        EXPECT_EQ(banner->pauseButton->sprite, "icon_resume");
        ReplaySession::ViewerBack();
        EXPECT_FALSE(ReplaySession::watchPaused) << "the back key pauses and resumes the watch";
        ViewerTap(banner->speedButtons[1]);
        EXPECT_EQ(ReplaySession::watchSpeed, 2);

        ViewerTap(banner->leaveButton);
        Frames(2);
        EXPECT_EQ(SceneManager::activeIndex(), 0);
    }
}

}  // namespace
}  // namespace mw::test
