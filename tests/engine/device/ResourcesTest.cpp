// Text resources come back byte for byte by name; a missing one is logged and empty.
#include "engine/device/Resources.h"

#include "engine/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace mw {
namespace {

namespace fs = std::filesystem;

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("mw-resources-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Resources::SetAssetDir(dir_.string());
    }
    void TearDown() override {
        // The asset folder is shared by the process, so it must not go on naming a folder that is
        // about to be deleted.
        Resources::SetAssetDir("");
        fs::remove_all(dir_);
    }
    void Put(const std::string& file, const std::string& text) {
        // Binary mode keeps line ends as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before it is loaded.
        std::ofstream(dir_ / file, std::ios::binary) << text;
    }
    fs::path dir_;
};

TEST_F(ResourcesTest, LoadsByNameWithOrWithoutExtension) {
    const std::string table = "\"key\", \"en\", \"jp\", \"kr\"\nhello,Hello,\"こんにちは\",안녕\r\n";
    Put("Localization.csv", table);
    Put("notes.txt", "plain");

    EXPECT_EQ(Resources::LoadText("Localization"), table) << "bytes kept as they are, CR included";
    EXPECT_EQ(Resources::LoadText("Localization.csv"), table);
    EXPECT_EQ(Resources::LoadText("notes"), "plain");
    // A folder that has been set is searched first.
    EXPECT_EQ(Resources::SearchFolders().front(), dir_.string());
}

TEST_F(ResourcesTest, MissingOrUnsafeNamesAreLoggedAndEmpty) {
    // This file really exists, so a/../Localization would reach it if the dots were simply
    // cancelled out; the name is refused all the same.
    Put("Localization.csv", "x");
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Nothing"), std::nullopt);
    EXPECT_TRUE(log.Contains("missing resource \"Nothing\""));
    EXPECT_TRUE(log.Contains(dir_.string())) << "the line says where it looked";

    for (const char* name : {"", "../Localization.csv", "/etc/hostname", "a/../Localization"}) {
        // Cleared for each name so that the count below covers one load: a refusal logs exactly
        // one line.
        log.Clear();
        EXPECT_EQ(Resources::LoadText(name), std::nullopt) << name;
        EXPECT_EQ(log.lines().size(), 1u) << name;
    }
}

TEST(ResourcesDefault, InstalledFolderFirstThenBesideTheExecutableThenTheSourceTree) {
    Resources::SetAssetDir("");
    const auto folders = Resources::SearchFolders();
    // Asserted, not just expected, because the folders are indexed below.
    ASSERT_EQ(folders.size(), 3u);
    // On Linux this link names the running program. For /opt/x/bin/game the folders would be
    // /opt/x/share/meteorward and /opt/x/bin/assets.
    const fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(fs::path(folders[0]), exeDir.parent_path() / "share" / "meteorward");
    EXPECT_EQ(fs::path(folders[1]), exeDir / "assets");
    EXPECT_EQ(folders[2], METEORWARD_ASSET_DIR);
    // Run from a build folder, neither installed folder exists: the source tree's assets are used.
    EXPECT_EQ(Resources::AssetDir(), METEORWARD_ASSET_DIR);
}

}  // namespace
}  // namespace mw
