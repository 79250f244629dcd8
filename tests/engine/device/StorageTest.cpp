// The data folder keeps the save files whole: round trips, failed writes, unsafe names.
#include "engine/device/Storage.h"

#include "engine/Log.h"
#include "support/ScopedEnv.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace mw {
namespace {

namespace fs = std::filesystem;

// Works in a data folder of its own below a root that is removed before and after each test. The
// root also lets a test see files that would land beside the data folder.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = test::TestFolder("mw-storage-");
        fs::remove_all(root_);
        // Only named here, not created, so that a test can watch the storage make it on first use.
        dir_ = root_ / "data";
        Storage::SetDataDir(dir_.string());
    }
    void TearDown() override {
        Storage::SetDataDir("");
        fs::remove_all(root_);
    }

    // A failed read is noted against the test but does not stop it; the result is then what
    // ReadFile left in the bytes.
    std::string ReadText(std::string_view name) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(Storage::ReadFile(name, bytes)) << name;
        return std::string(bytes.begin(), bytes.end());
    }

    // Leaves out the lock file, which is there for as long as the storage has used the folder.
    // Anything else counts, so a forgotten temporary shows up. The names come in no fixed order.
    std::vector<std::string> FolderListing() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename() != ".lock") names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path root_;
    fs::path dir_;
};

TEST_F(StorageTest, FolderIsCreatedOnFirstUseAndFilesRoundTrip) {
    EXPECT_FALSE(fs::exists(dir_));
    // The question itself makes the folder: the answer is no, yet the directory is there
    // afterwards.
    EXPECT_FALSE(Storage::Exists("/savedata.ren"));
    EXPECT_TRUE(fs::is_directory(dir_));

    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end. Four bytes and the five characters of " save" make 9.
    const std::string bytes("\x00\x01\x00\xff save", 9);
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", bytes));
    EXPECT_TRUE(Storage::Exists("/savedata.ren"));
    EXPECT_TRUE(Storage::Exists("savedata.ren")) << "the leading slash names the same file";
    EXPECT_TRUE(fs::is_regular_file(dir_ / "savedata.ren"));
    EXPECT_EQ(ReadText("/savedata.ren"), bytes);

    // A shorter replacement leaves nothing of the longer old content behind.
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", std::string_view("ab")));
    EXPECT_EQ(ReadText("/savedata.ren"), "ab");
    // Writing nothing is a valid write that leaves an empty file; it does not delete the file.
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", std::string_view()));
    EXPECT_EQ(ReadText("/savedata.ren"), "");

    EXPECT_EQ(FolderListing(), std::vector<std::string>{"savedata.ren"}) << "no temporary left";
}

TEST_F(StorageTest, FailedWriteLeavesTheOldFileWhole) {
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", std::string_view("old progress")));

    LogCapture log;
    // Makes the next write break off after three bytes, part of the way through the new contents.
    Storage::FailNextWriteAfter(3);
    EXPECT_FALSE(Storage::WriteFile("/savedata.ren", std::string_view("new progress, longer")));
    EXPECT_TRUE(log.Contains("cannot write \"/savedata.ren\""));
    // The new bytes go to a temporary file first and take the real name only when complete, so a
    // write that breaks off never touches the old contents.
    EXPECT_EQ(ReadText("/savedata.ren"), "old progress");
    EXPECT_EQ(FolderListing(), std::vector<std::string>{"savedata.ren"}) << "temporary removed";

    // The failure was one write only.
    EXPECT_TRUE(Storage::WriteFile("/savedata.ren", std::string_view("new progress")));
    EXPECT_EQ(ReadText("/savedata.ren"), "new progress");
}

TEST_F(StorageTest, WriteThatCannotRenameKeepsTheTargetAndCleansUp) {
    // A folder in the way of the file makes the final rename fail after the data is on disk.
    fs::create_directories(dir_ / "savedata.ren" / "inside");
    LogCapture log;
    EXPECT_FALSE(Storage::WriteFile("/savedata.ren", std::string_view("x")));
    EXPECT_TRUE(fs::is_directory(dir_ / "savedata.ren" / "inside"));
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    // A folder of that name does not count as the file being there.
    EXPECT_FALSE(Storage::Exists("/savedata.ren"));
    // A missing folder inside the data folder is not made on the way, so the write fails.
    EXPECT_FALSE(Storage::WriteFile("/no-such-folder/x", std::string_view("x")));
}

TEST_F(StorageTest, UnsafeNamesAreRefused) {
    // Made by hand because FolderListing below needs a folder to walk through, whether or not a
    // refused call would have created one.
    fs::create_directories(dir_);
    // Covers names with nothing in them, "." and ".." as whole parts, empty parts between or after
    // slashes, and backslashes. Each must be turned down by every call below, not only by PathOf.
    const char* unsafe[] = {"", "/", "//", "..", "/../escape", "a/../../escape", "./x",
                            "a//b", "a/", "a\\..\\escape", "/./savedata.ren"};
    for (const char* name : unsafe) {
        LogCapture log;
        EXPECT_EQ(Storage::PathOf(name), std::nullopt) << name;
        EXPECT_FALSE(Storage::WriteFile(name, std::string_view("x"))) << name;
        EXPECT_FALSE(Storage::Exists(name)) << name;
        // Starts with one byte, so the check below shows that a refused read empties the vector
        // and does not leave old contents to be taken for the file.
        std::vector<uint8_t> out{1};
        EXPECT_FALSE(Storage::ReadFile(name, out)) << name;
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(log.Contains("unsafe file name")) << name;
    }
    // The length of 3 keeps the zero byte in the name. Passed on as a C string, the name would end
    // after "a".
    EXPECT_EQ(Storage::PathOf(std::string_view("a\0b", 3)), std::nullopt);
    // This is where "/../escape" would have landed, one level above the data folder.
    EXPECT_FALSE(fs::exists(root_ / "escape"));
    EXPECT_TRUE(FolderListing().empty());

    EXPECT_EQ(Storage::PathOf("/savedata.ren"), (dir_ / "savedata.ren").string());
    EXPECT_EQ(Storage::PathOf("/a..b"), (dir_ / "a..b").string()) << "dots inside a name are fine";
}

TEST_F(StorageTest, RenameMovesADamagedFileAside) {
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", std::string_view("damaged")));
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren.bad", std::string_view("older damage")));
    // A plain rename replaces a file that already has the new name, so "older damage" is lost
    // here. RenameToFreeName is the call that avoids this.
    ASSERT_TRUE(Storage::Rename("/savedata.ren", "/savedata.ren.bad"));
    EXPECT_FALSE(Storage::Exists("/savedata.ren"));
    EXPECT_EQ(ReadText("/savedata.ren.bad"), "damaged");

    LogCapture log;
    EXPECT_FALSE(Storage::Rename("/savedata.ren", "/other"));
    EXPECT_TRUE(log.Contains("cannot rename \"/savedata.ren\""));
    // The new name is checked like the old one, and a refused rename leaves the source where it
    // was.
    EXPECT_FALSE(Storage::Rename("/savedata.ren.bad", "../outside"));
    EXPECT_TRUE(Storage::Exists("/savedata.ren.bad"));
}

TEST_F(StorageTest, FreeNamesNeverReplaceAnythingAndBackupsKeepThePreviousFile) {
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", std::string_view("first damage")));
    EXPECT_EQ(Storage::RenameToFreeName("/savedata.ren", "/savedata.ren.bad"), "/savedata.ren.bad");
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", std::string_view("second damage")));
    fs::create_directories(dir_ / "savedata.ren.bad.1");  // a name taken by a folder is passed over
    // The wanted name is held by the first damaged file and ".1" by the folder, so the count goes
    // on to ".2". The returned name tells the caller where the file went.
    EXPECT_EQ(Storage::RenameToFreeName("/savedata.ren", "/savedata.ren.bad"), "/savedata.ren.bad.2");
    EXPECT_EQ(ReadText("/savedata.ren.bad"), "first damage");
    EXPECT_EQ(ReadText("/savedata.ren.bad.2"), "second damage");
    EXPECT_FALSE(Storage::Exists("/savedata.ren"));

    // With a backup name, each write keeps the file it replaces.
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", std::string_view("v1")));
    // Writes an empty file and names a backup, so the "v1" it replaces moves to the backup name.
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", std::span<const uint8_t>(), "/savedata.ren.bak"));
    EXPECT_EQ(ReadText("/savedata.ren.bak"), "v1");
    const std::string v3 = "v3";
    // The 2 is the length of the text without its closing zero byte.
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", std::span(reinterpret_cast<const uint8_t*>(v3.data()), 2),
                                   "/savedata.ren.bak"));
    // There is a single backup, which holds the file as it was just before the last write. That
    // file was empty, so "v1" is gone.
    EXPECT_EQ(ReadText("/savedata.ren.bak"), "");
    EXPECT_EQ(ReadText("/savedata.ren"), "v3");
}

TEST_F(StorageTest, ASecondCopyOnTheSameFolderReadsButNeverWrites) {
    fs::create_directories(dir_);
    ASSERT_TRUE(Storage::WriteFile("/savedata.ren", std::string_view("mine")));
    // Another process holds the folder: a lock taken on its own open file, as another copy would.
    Storage::SetDataDir((root_ / "other").string());
    (void)Storage::DataDir();  // this process lets go of the first folder
    // Opened without asking for creation, so this works only if the storage has left a lock file
    // in the folder.
    const int other = ::open((dir_ / ".lock").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    // A flock lock belongs to the open file, not to the process, so this second open file shuts
    // the storage out just as another process would. LOCK_NB makes a lock still held fail at once
    // instead of hanging the test.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    LogCapture log;
    Storage::SetDataDir(dir_.string());
    // The text is the reason why writing is off, and it is empty when writing is allowed.
    EXPECT_NE(Storage::WritesBlocked().find("another copy of the game"), std::string::npos);
    // The general notice comes once for the folder, while the refused writes further down are
    // logged one by one.
    EXPECT_EQ(log.Count("plays without saving"), 1);
    EXPECT_EQ(ReadText("/savedata.ren"), "mine") << "reading still works";
    EXPECT_FALSE(Storage::WriteFile("/savedata.ren", std::string_view("theirs")));
    EXPECT_FALSE(Storage::WriteFile("/savedata.ren", std::string_view("theirs")));
    EXPECT_EQ(log.Count("\"/savedata.ren\" not written: another copy"), 2) << "every refused write is logged";
    EXPECT_EQ(ReadText("/savedata.ren"), "mine");

    ::close(other);  // the other copy quits: the folder is free again
    // Naming the folder again makes the storage try for the lock anew.
    Storage::SetDataDir(dir_.string());
    EXPECT_TRUE(Storage::WritesBlocked().empty());
    EXPECT_TRUE(Storage::WriteFile("/savedata.ren", std::string_view("mine again")));
}

TEST_F(StorageTest, StrayTemporariesOfAKilledWriterAreRemovedByTheLockHolder) {
    fs::create_directories(dir_);
    { std::ofstream(dir_ / "savedata.ren.tmp-4242-7") << "half"; }
    { std::ofstream(dir_ / "keep.txt") << "kept"; }
    // Goes by the ".tmp-" in the name. The other file lacks it and must stay, whoever put it
    // there.
    Storage::RemoveStrayTemporaries();
    EXPECT_FALSE(fs::exists(dir_ / "savedata.ren.tmp-4242-7"));
    EXPECT_TRUE(fs::exists(dir_ / "keep.txt"));
}

// The first warning names why the folder could not be made, not what a later look found.
TEST_F(StorageTest, AFolderThatCannotBeMadeIsReportedWithTheErrorOfMakingIt) {
    // A place where making a folder is refused even for root; a read-only parent does for others.
    fs::path parent = ::geteuid() == 0 ? fs::path("/sys") : root_ / "locked";
    // File permissions do not hold root back, so a folder made read-only is of use only to other
    // users.
    if (::geteuid() != 0) {
        fs::create_directories(parent);
        fs::permissions(parent, fs::perms::owner_read | fs::perms::owner_exec);
    }
    if (!fs::is_directory(parent)) GTEST_SKIP() << parent << " is not here";
    // Two levels are missing. The process number keeps the name apart from other runs, and the
    // upper level is the one whose creation must be refused.
    const fs::path dir = parent / ("mw-denied-" + std::to_string(::getpid())) / "data";
    // Tries the same step the storage will try, to learn which error this system gives. If it
    // succeeded, the rest of the test would have no meaning.
    ASSERT_NE(::mkdir(dir.parent_path().c_str(), 0755), 0);
    // Read straight away, because later library calls may overwrite errno.
    const std::string expected = std::strerror(errno);
    LogCapture log;
    Storage::SetDataDir(dir.string());
    EXPECT_EQ(Storage::DataDir(), "");
    EXPECT_TRUE(log.Contains("cannot use data folder")) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_TRUE(log.Contains(expected)) << log.lines()[0];
    // This is the text a look at the folder that was never made would give, and it would hide the
    // real cause.
    EXPECT_FALSE(log.Contains("No such file or directory")) << log.lines()[0];
    if (::geteuid() != 0) fs::permissions(parent, fs::perms::owner_all);
}

TEST_F(StorageTest, ReadFailuresReportFalseAndEmptyBytes) {
    LogCapture log;
    std::vector<uint8_t> out{1, 2, 3};
    EXPECT_FALSE(Storage::ReadFile("/missing.ren", out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(log.Contains("cannot read \"/missing.ren\""));

    ASSERT_TRUE(Storage::WriteFile("/ten", std::string_view("0123456789")));
    // The last argument is the largest size accepted. Ten bytes against a limit of 9 are refused
    // as a whole, not cut short, while a limit of 10 lets them through.
    EXPECT_FALSE(Storage::ReadFile("/ten", out, 9));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(Storage::ReadFile("/ten", out, 10));
    EXPECT_EQ(out.size(), 10u);
}

using test::ScopedEnv;

// The names the game places outside the data folder.
void PlaceGameFiles() {
    Storage::PlaceIn(Storage::Folder::Config, "/settingssavedata.ren");
    Storage::PlaceIn(Storage::Folder::Config, "settingsextra.txt");
    Storage::PlaceIn(Storage::Folder::Config, "online.ini");
    Storage::PlaceIn(Storage::Folder::State, "meteorward.log");
}

// Each XDG variable in the test's root (or as given when it does not start with "X"), or unset.
struct XdgEnv {
    // Value turns a null pointer into an empty text, so all four can be set in the same way. The
    // loop then unsets the empty ones, since the tests need them to be absent rather than empty.
    XdgEnv(const fs::path& root, const char* data, const char* config, const char* state, const char* home)
        : data_("XDG_DATA_HOME", Value(root, data).c_str()), config_("XDG_CONFIG_HOME", Value(root, config).c_str()),
          state_("XDG_STATE_HOME", Value(root, state).c_str()), home_("HOME", Value(root, home).c_str()) {
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "HOME"})
            if (std::getenv(name) && !*std::getenv(name)) ::unsetenv(name);
    }
    // "XD" becomes a folder of that name below the root, while "rel/d" is passed on unchanged and
    // so stays relative.
    static std::string Value(const fs::path& root, const char* v) {
        if (!v) return "";
        return v[0] == 'X' || v[0] == 'H' ? (root / v).string() : v;
    }
    ScopedEnv data_, config_, state_, home_;
};

TEST_F(StorageTest, DefaultFoldersFollowXdgThenHome) {
    PlaceGameFiles();
    struct Case {
        const char* what;
        const char *data, *config, *state;
        fs::path dataDir, configDir, stateDir;
    };
    const fs::path home = root_ / "HOME";
    const Case cases[] = {
        {"all three set", "XD", "XC", "XS", root_ / "XD/meteorward", root_ / "XC/meteorward", root_ / "XS/meteorward"},
        {"none set", nullptr, nullptr, nullptr, home / ".local/share/meteorward", home / ".config/meteorward",
         home / ".local/state/meteorward"},
        {"relative ones are ignored", "rel/d", "rel/c", "rel/s", home / ".local/share/meteorward",
         home / ".config/meteorward", home / ".local/state/meteorward"},
        {"only config set", nullptr, "XC", nullptr, home / ".local/share/meteorward", root_ / "XC/meteorward",
         home / ".local/state/meteorward"},
    };
    for (const Case& c : cases) {
        // Lives for one round, so each case begins from its own set of variables.
        XdgEnv env(root_, c.data, c.config, c.state, "HOME");
        // Comes after the variables are in place, so that the folders are worked out from them and
        // not from the round before.
        Storage::SetDataDir("");
        EXPECT_EQ(Storage::DataDir(), c.dataDir.string()) << c.what;
        EXPECT_EQ(Storage::FolderPath(Storage::Folder::Config), c.configDir.string()) << c.what;
        EXPECT_EQ(Storage::FolderPath(Storage::Folder::State), c.stateDir.string()) << c.what;
        EXPECT_EQ(Storage::PathOf("/savedata.ren"), (c.dataDir / "savedata.ren").string()) << c.what;
        EXPECT_EQ(Storage::PathOf("replays/a.replay"), (c.dataDir / "replays/a.replay").string()) << c.what;
        // A backup follows the file it belongs to, although only the name without ".bak" was
        // placed in the config folder.
        EXPECT_EQ(Storage::PathOf("/settingssavedata.ren.bak"), (c.configDir / "settingssavedata.ren.bak").string())
            << c.what;
        EXPECT_EQ(Storage::PathOf("online.ini"), (c.configDir / "online.ini").string()) << c.what;
        EXPECT_EQ(Storage::PathOf("meteorward.log"), (c.stateDir / "meteorward.log").string()) << c.what;
        for (const fs::path& dir : {c.dataDir, c.configDir, c.stateDir}) EXPECT_TRUE(fs::is_directory(dir)) << c.what;
    }
    // --data-dir keeps every file in its one folder.
    Storage::SetDataDir(dir_.string());
    // The same name went to the config folder in the cases above. A data folder that was named
    // outright overrides that.
    EXPECT_EQ(Storage::PathOf("online.ini"), (dir_ / "online.ini").string());
    EXPECT_EQ(Storage::FolderPath(Storage::Folder::State), dir_.string());
}

TEST_F(StorageTest, WithoutHomeNothingIsWrittenAnywhere) {
    // With no home folder a path could turn out relative and land in the current folder. The test
    // therefore stands in an empty one and looks at the end for anything written there.
    const fs::path cwd = root_ / "cwd";
    fs::create_directories(cwd);
    const fs::path before = fs::current_path();
    fs::current_path(cwd);
    {
        XdgEnv env(root_, nullptr, nullptr, nullptr, nullptr);
        Storage::SetDataDir("");
        EXPECT_EQ(Storage::DataDir(), "");
        EXPECT_NE(Storage::WritesBlocked(), "");
        EXPECT_FALSE(Storage::WriteFile("/savedata.ren", "x"));
        EXPECT_FALSE(Storage::WriteFile("/settingssavedata.ren", "x"));
    }
    // Leaves the folder before TearDown deletes it, so that later tests do not run from a folder
    // that is gone.
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(cwd));
}

// The stream is a temporary and closes at the end of the statement, so the bytes are in the file
// when the function returns.
void Put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Gives nothing for a missing file and an empty string for an empty one. It reads the disk
// directly, so it shows where a file lies, which Storage::ReadFile does not.
std::optional<std::string> Get(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Folders an earlier version kept everything in (`old`), and the new places, as one start finds them.
struct MoveCase {
    const char* name;
    // Files in the new config folder before the start, besides what the old folder holds.
    std::vector<std::pair<std::string, std::string>> alreadyInConfig;
    // Files of the old folder removed before the start (moved by a start that was cut short).
    std::vector<std::string> goneFromOld;
    // Expected afterwards in the old folder besides progress and replays.
    std::vector<std::string> leftInOld;
    // Stands last with a default, so the cases that do not need it can leave it out.
    bool configOnOtherFileSystem = false;
};

// Found by the test library when it prints a parameter, so that a failure shows the case's name.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class StorageMove : public StorageTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(StorageMove, FilesMoveToTheirFoldersOnceLosingNothing) {
    const MoveCase& c = GetParam();
    PlaceGameFiles();
    fs::path configRoot = root_ / "config";
    if (c.configOnOtherFileSystem) {
        struct stat a {}, b {};
        // A rename works only within one file system, so this case needs two. The device numbers
        // tell whether the shared memory folder and the temporary folder differ; if they do not,
        // the case is skipped.
        if (::stat("/dev/shm", &a) != 0 || ::stat(fs::temp_directory_path().c_str(), &b) != 0 || a.st_dev == b.st_dev)
            GTEST_SKIP() << "no second file system here";
        configRoot = fs::path("/dev/shm") / root_.filename() / "config";
    }
    const fs::path old = root_ / "XD/meteorward", config = configRoot / "meteorward",
                   state = root_ / "XS/meteorward";
    // The first two belong to the data folder and stay. The other five are placed elsewhere by
    // PlaceGameFiles and have to move out.
    const std::vector<std::pair<std::string, std::string>> oldFiles = {
        {"savedata.ren", "progress"},           {"replays/0-100.replay", "replay"},
        {"settingssavedata.ren", "settings"},   {"settingssavedata.ren.bak", "settings before"},
        {"settingsextra.txt", "extra"},         {"online.ini", "url = codes"},
        {"meteorward.log", "log lines"},
    };
    for (const auto& [name, bytes] : oldFiles)
        if (std::find(c.goneFromOld.begin(), c.goneFromOld.end(), name) == c.goneFromOld.end()) Put(old / name, bytes);
    for (const auto& [name, bytes] : c.alreadyInConfig) Put(config / name, bytes);

    XdgEnv env(root_, "XD", nullptr, "XS", "HOME");
    // Set apart from the others because the config folder may lie outside the test's root. It
    // comes after XdgEnv, which unsets the same variable.
    ScopedEnv configEnv("XDG_CONFIG_HOME", configRoot.c_str());
    // The second start finds the files already moved and has to come to the same result, neither
    // moving nor losing anything more.
    for (int start = 0; start < 2; ++start) {
        Storage::SetDataDir("");
        ASSERT_EQ(Storage::DataDir(), old.string());
        Storage::RemoveStrayTemporaries();
        // What each file should hold now: the new place wins where both had one.
        std::map<std::string, std::string> expected(oldFiles.begin(), oldFiles.end());
        // Files already in the config folder replace the expected old contents. A temporary is no
        // finished file, so its half-written bytes are not expected anywhere.
        for (const auto& [name, bytes] : c.alreadyInConfig)
            if (name.find(".tmp-") == std::string::npos) expected[name] = bytes;
        // Asks by name alone, as the game does, so it holds wherever the file ended up. The checks
        // after it look at the places themselves.
        for (const auto& [name, bytes] : expected) {
            std::vector<uint8_t> read;
            EXPECT_TRUE(Storage::ReadFile(name, read)) << name;
            EXPECT_EQ(std::string(read.begin(), read.end()), bytes) << name;
        }
        EXPECT_EQ(Get(old / "savedata.ren"), "progress");
        EXPECT_EQ(Get(old / "replays/0-100.replay"), "replay");
        EXPECT_EQ(Get(config / "settingssavedata.ren"), expected["settingssavedata.ren"]);
        EXPECT_EQ(Get(config / "settingssavedata.ren.bak"), "settings before");
        EXPECT_EQ(Get(state / "meteorward.log"), "log lines");
        std::vector<std::string> inOld, inConfig;
        for (const auto& entry : fs::directory_iterator(old))
            if (entry.is_regular_file() && entry.path().filename() != ".lock" && entry.path().filename() != "savedata.ren")
                inOld.push_back(entry.path().filename().string());
        for (const auto& entry : fs::directory_iterator(config)) inConfig.push_back(entry.path().filename().string());
        // A folder is listed in no fixed order, while the comparison is exact.
        std::sort(inOld.begin(), inOld.end());
        EXPECT_EQ(inOld, c.leftInOld) << "start " << start;
        for (const std::string& name : inConfig) EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    }
    // This folder lies outside the root that TearDown removes. The parent is taken so that the
    // level named after the root goes too.
    if (c.configOnOtherFileSystem) fs::remove_all(configRoot.parent_path());
}

// With "BothPlacesHoldOtherBytes" the config folder keeps "newer settings" and the old file stays
// behind, so neither is lost. With "CutShortHalfWayThroughACopy" the unfinished "url = co" is
// removed and the file is brought over whole from the old folder. The case names become parts of
// the test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorageMove,
    ::testing::Values(
        MoveCase{"FirstStart", {}, {}, {}},
        MoveCase{"CutShortAfterSomeMoved", {{"settingssavedata.ren", "settings"}}, {"settingssavedata.ren"}, {}},
        MoveCase{"CutShortAfterACopyBeforeTheOldWentAway", {{"settingsextra.txt", "extra"}}, {}, {}},
        MoveCase{"CutShortHalfWayThroughACopy", {{"online.ini.tmp-1-1", "url = co"}}, {}, {}},
        MoveCase{"BothPlacesHoldOtherBytes", {{"settingssavedata.ren", "newer settings"}}, {}, {"settingssavedata.ren"}},
        MoveCase{"ConfigOnAnotherFileSystem", {}, {}, {}, true}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mw
