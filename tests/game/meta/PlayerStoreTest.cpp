// The app's store of the player's records: when there is one, what opening it again gives, and
// that a runtime reset leaves none behind for the next run.
#include "game/meta/PlayerStore.h"

#include "game/meta/MainMenu.h"
#include "support/EngineFixture.h"

namespace mw::test {
namespace {

class PlayerStoreTest : public EngineFixture {};

TEST_F(PlayerStoreTest, OpeningAgainGivesFreshRecordsInTheSamePlaceAndAResetClosesIt) {
    EXPECT_EQ(PlayerStore::Current(), nullptr) << "nothing opened one yet";
    PlayerStore& first = PlayerStore::Open();
    first.progress.coin = 40;
    first.settings.uiNegative = true;
    first.extraSettings.screenShake = !ExtraSettings{}.screenShake;
    first.id = "Someone";
    EXPECT_EQ(&PlayerStore::Ensure(), &first) << "an open store is kept";

    // A menu controller holds the store while the menu reopens it for its next visit.
    MainMenu& menu = CreateObject("MainMenu").Add<MainMenu>();
    EXPECT_EQ(&menu.store, &first);
    PlayerStore& again = PlayerStore::Open();
    EXPECT_EQ(&again, &first) << "a holder of the old store reads the new one, not freed memory";
    EXPECT_EQ(menu.progress.coin, 0) << "first-launch records until the files are loaded";
    EXPECT_FALSE(menu.settings.uiNegative);
    EXPECT_EQ(menu.extraSettings.screenShake, ExtraSettings{}.screenShake);
    EXPECT_EQ(menu.id, "Pilot");
    EXPECT_EQ(menu.BgmVolume(), 1.f);

    Runtime::ResetAll();
    EXPECT_EQ(PlayerStore::Current(), nullptr) << "the next run starts without one";
}

}  // namespace
}  // namespace mw::test
