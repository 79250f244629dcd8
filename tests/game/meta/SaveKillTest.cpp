// A game killed in the middle of saving: whatever moment the kill lands on, the files left in the
// data folder read cleanly (the newest or a complete older version), and the next start removes
// the half-written temporary.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "engine/Log.h"
#include "engine/device/Storage.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SaveFile.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(SaveKill, FilesLeftByAKilledSaveAlwaysReadCleanly) {
    const fs::path dir = fs::temp_directory_path() / ("mw-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 random(12345);
    int32_t lastSeen = -1;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The game, saving as fast as it can: each save holds a larger coin count than the last.
            Log::SetQuiet(true);
            Storage::SetDataDir(dir.string());
            SaveClass s = SaveClass::FirstLaunch("abcdefghijklmnopqrstuvwxyz012345");
            s.coin = std::max(lastSeen, 0);
            for (;;) {
                ++s.coin;
                SaveFile::Write("/savedata.ren", SaveClass::Encode(s));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        for (const char* name : {"savedata.ren", "savedata.ren.bak"}) {
            if (!fs::exists(dir / name)) continue;
            const auto decoded = SaveClass::Decode(Bytes(dir / name));
            ASSERT_TRUE(decoded.ok()) << name << " after kill " << round << ": " << decoded.reason();
            if (std::string(name) == "savedata.ren") {
                EXPECT_GE(decoded.value().coin, lastSeen) << "never an older file than one already seen";
                lastSeen = decoded.value().coin;
            }
        }
    }
    EXPECT_GT(lastSeen, 0) << "the saves ran";

    // The next start: the folder's lock holder clears what a killed writer left.
    Storage::SetDataDir(dir.string());
    Storage::RemoveStrayTemporaries();
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    Storage::SetDataDir("");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace mw
