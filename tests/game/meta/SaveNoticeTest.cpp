// The save notice in the menu scene as the app builds it: saving off, and damaged files kept aside.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/meta/MenuSceneFixture.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SaveNotice.h"

namespace mw::test {
namespace {

class SaveNoticeTest : public MenuSceneFixture {
protected:
    void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<std::streamsize>(bytes.size()));
    }
    bool BandShown() const { return SaveNotice::instance && SaveNotice::instance->band->activeSelf(); }
};

// A second copy of the game holds the data folder: the menu itself tells the player, once.
TEST_F(SaveNoticeTest, TheMenuTellsThePlayerWhenSavingIsOff) {
    std::filesystem::create_directories(dir);
    const int other = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    LogCapture log;
    OpenMenu();
    Frames(2);
    ASSERT_NE(SaveNotice::instance, nullptr) << "the menu builds the notice";
    EXPECT_TRUE(BandShown());
    EXPECT_NE(SaveNotice::instance->shown().find(dir.string()), std::string::npos);
    EXPECT_EQ(log.Count("Save notice: Progress cannot be saved: another copy of the game is using"), 1);
    Seconds(SaveNotice::kShowSeconds + 2.0);
    EXPECT_FALSE(BandShown());
    EXPECT_EQ(log.Count("Save notice:"), 1) << "told once";
    ::close(other);
}

// A damaged progress file restored from its backup, and then one with no good backup: each is
// told once, naming what happened and where the damaged copy is.
TEST_F(SaveNoticeTest, ADamagedFileKeptAsideIsToldOnceWithWhereItIs) {
    Put("savedata.ren", {1, 2, 3});
    Put("savedata.ren.bak", SaveClass::Encode(SaveClass::FirstLaunch("abcdefghijklmnopqrstuvwxyz012345")));
    LogCapture log;
    OpenMenu();
    Frames(2);
    ASSERT_TRUE(BandShown());
    EXPECT_NE(SaveNotice::instance->shown().find("restored from its backup"), std::string::npos)
        << SaveNotice::instance->shown();
    EXPECT_NE(SaveNotice::instance->shown().find((dir / "savedata.ren.bad").string()), std::string::npos);
    EXPECT_EQ(log.Count("Save notice: savedata.ren cannot be read"), 1);

    Seconds(SaveNotice::kShowSeconds + 1.0);
    EXPECT_FALSE(BandShown());
    SceneManager::LoadScene(0);
    Frames(3);
    Seconds(1.0);
    EXPECT_FALSE(BandShown()) << "a reload of the menu does not tell it again";

    Put("settingssavedata.ren", {9, 9});
    Put("settingssavedata.ren.bak", {8});
    SceneManager::LoadScene(0);
    Seconds(0.6);
    ASSERT_TRUE(BandShown());
    EXPECT_NE(SaveNotice::instance->shown().find("started afresh"), std::string::npos);
    EXPECT_NE(SaveNotice::instance->shown().find((dir / "settingssavedata.ren.bad").string()), std::string::npos);
    EXPECT_EQ(log.Count("Save notice:"), 2);
}

}  // namespace
}  // namespace mw::test
