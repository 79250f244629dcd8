// The progress manager: first launch, identifiers, damaged files, failed writes and what reaches the
// menu store.
#include "game/meta/SaveData.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/device/Storage.h"
#include "engine/serial/NrbfWriter.h"
#include "game/meta/MainMenu.h"
#include "game/meta/SaveClass.h"
#include "game/meta/SaveFile.h"
#include "game/meta/SaveNotice.h"
#include "scenes/common/SaveBuilder.h"
#include "game/meta/SaveFixture.h"

namespace mw::test {
namespace {

// Accepts exactly 32 characters, each a to z or 0 to 9, so an upper-case letter or a dash fails.
// The sample "abcdefghijklmnopqrstuvwxyz012345" passes with 26 letters and 6 digits.
bool IsIdentifier(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

class SaveDataTest : public SaveFixture {
protected:
    SaveData& MakeManager() { return CreateObject("SaveData").Add<SaveData>(); }
    // Decodes what is on disk now, not what the menu holds. A failed decode is recorded as a test
    // failure and a default SaveClass is returned, so value() is not called on a failed result and
    // the test runs on.
    SaveClass Stored() {
        auto d = SaveClass::Decode(FileBytes("savedata.ren"));
        EXPECT_TRUE(d.ok()) << d.reason();
        return d.ok() ? d.value() : SaveClass{};
    }
    // Gives the fields values that differ from a first launch, with three distinct numbers in each
    // score list, so a member that is dropped, swapped or left at its default shows up. The worn
    // weapon 3 and worn effect 98 are also marked as held.
    static SaveClass Rich() {
        SaveClass s = SaveClass::FirstLaunch("abcdefghijklmnopqrstuvwxyz012345");
        s.level = 12;
        s.tier = 2;
        s.exp = 340;
        s.coin = 5;
        s.jewel = 7;
        s.originalScores = {9000, 800, 70};
        s.speedScores = {600, 50, 4};
        s.currentWeaponID = 3;
        s.currentEffectID = 98;
        s.holdWeapons[3] = s.holdWeapons[98] = true;
        s.holdEffects[98] = true;
        return s;
    }
    // Compares the menu's progress with a save member by member, so a failure names the member
    // that differs; the streamed index tells which array slot it was.
    static void ExpectStoreHolds(const MainMenu& m, const SaveClass& s) {
        EXPECT_EQ(m.progress.myID, s.myID);
        EXPECT_EQ(m.progress.level, s.level);
        EXPECT_EQ(m.progress.tier, s.tier);
        EXPECT_EQ(m.progress.exp, s.exp);
        EXPECT_EQ(m.progress.coin, s.coin);
        EXPECT_EQ(m.progress.jewel, s.jewel);
        EXPECT_EQ(m.progress.currentWeaponID, s.currentWeaponID);
        EXPECT_EQ(m.progress.currentEffectID, s.currentEffectID);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(m.progress.originalScores[i], s.originalScores[i]) << i;
            EXPECT_EQ(m.progress.speedScores[i], s.speedScores[i]) << i;
        }
        for (size_t i = 0; i < SaveClass::kItemSlots; ++i) {
            EXPECT_EQ(m.progress.holdWeapons[i], s.holdWeapons[i]) << i;
            EXPECT_EQ(m.progress.holdEffects[i], s.holdEffects[i]) << i;
        }
    }
};

TEST_F(SaveDataTest, FirstLaunchWritesANewPlayerAndLoadsIt) {
    LogCapture log;
    // The menu has to exist before the manager, because adding the manager loads the file at once
    // and needs a store to load into.
    MainMenu& menu = MakeMenu();
    SaveData& data = MakeManager();
    EXPECT_EQ(SaveData::sd, &data);
    EXPECT_EQ(PlayerStore::Current(), &menu.store) << "the menu shows the store the manager loads into";

    const SaveClass stored = Stored();
    EXPECT_TRUE(IsIdentifier(stored.myID)) << stored.myID;
    // The identifier differs from run to run, so the expected save is built around the one found
    // on disk and the other members are compared as they are.
    EXPECT_EQ(stored, SaveClass::FirstLaunch(stored.myID));  // level 1, zeros, item 0 owned and worn
    ExpectStoreHolds(menu, stored);
    // Compares the whole log, so an extra line or a changed order fails too: the search misses,
    // the new save is written, and only then is it loaded.
    const std::vector<std::string> want{"fail searching savedata.ren", "*** First Save ***", "*** L O A D ***",
                                        "my ID: " + stored.myID};
    EXPECT_EQ(log.lines(), want);
}

TEST_F(SaveDataTest, EveryMemberReadsBackAndEqualSavesWriteEqualFiles) {
    // The file must be in place before the manager is made, since that is when it is read.
    PutFile("savedata.ren", SaveClass::Encode(Rich()));
    MainMenu& menu = MakeMenu();
    MakeManager();
    ExpectStoreHolds(menu, Rich());

    SaveData::SaveProgress();
    // Nothing changes between the two saves, so their bytes must match. Comparing with a direct
    // encoding as well shows that the trip from file to store and back loses nothing.
    const Bytes first = FileBytes("savedata.ren");
    SaveData::SaveProgress();
    EXPECT_EQ(FileBytes("savedata.ren"), first);
    EXPECT_EQ(first, SaveClass::Encode(Rich()));
}

TEST_F(SaveDataTest, EmptyOrNullIdentifierGetsANewOneThatTheNextSaveWrites) {
    for (const char* file : {"progress-empty-id.bin", "progress-null-id.bin"}) {
        SCOPED_TRACE(file);
        const Bytes original = Fixture(file);
        PutFile("savedata.ren", original);
        MainMenu& menu = MakeMenu();
        MakeManager();
        EXPECT_TRUE(IsIdentifier(menu.progress.myID)) << menu.progress.myID;
        EXPECT_EQ(FileBytes("savedata.ren"), original) << "made in memory only";

        // Copied before the save, so the check below proves that the identifier made at load is
        // the one written, not another made while saving.
        const std::string made = menu.progress.myID;
        SaveData::SaveProgress();
        EXPECT_EQ(Stored().myID, made);
    }
}

TEST_F(SaveDataTest, MakeIDGivesDistinctIdentifiers) {
    const std::string a = SaveData::MakeID(), b = SaveData::MakeID();
    EXPECT_TRUE(IsIdentifier(a)) << a;
    EXPECT_TRUE(IsIdentifier(b)) << b;
    EXPECT_NE(a, b);
}

// Returns a valid first-launch file spoiled in the named way. The result is the same on every
// call, so tests can call it again to get the expected bytes. A name that matches no case returns
// the valid file unchanged.
Bytes Damaged(const char* how) {
    Bytes good = SaveClass::Encode(SaveClass::FirstLaunch("abcdefghijklmnopqrstuvwxyz012345"));
    const std::string what = how;
    if (what == "truncated") good.resize(good.size() / 2);
    if (what == "garbage") {
        Bytes junk(300);
        // A fixed pattern cut to one byte: 11, 48, 85 and so on, wrapping at 256, so index 7 gives
        // 270, stored as 14.
        for (size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<uint8_t>(i * 37 + 11);
        return junk;
    }
    // XOR with a non-zero value always changes the byte, so this case cannot leave the file intact
    // by chance.
    if (what == "damaged") good[17] ^= 0x5A;  // inside the library record's name length
    if (what == "empty") good.clear();
    return good;
}

TEST_F(SaveDataTest, UnreadableFileIsMovedAsideAndTheGameStartsFromDefaults) {
    for (const char* how : {"truncated", "garbage", "damaged", "empty"}) {
        SCOPED_TRACE(how);
        // Clears the last round's files. With its savedata.ren.bad still there, this round's copy
        // would go to a numbered name and the check below would read the old one.
        EmptyFolder();
        const Bytes bad = Damaged(how);
        PutFile("savedata.ren", bad);
        LogCapture log;
        MainMenu& menu = MakeMenu();
        MakeManager();

        EXPECT_EQ(FileBytes("savedata.ren.bad"), bad) << "kept as it was";
        EXPECT_TRUE(log.Contains("savedata.ren cannot be read")) << how;
        EXPECT_TRUE(log.Contains("kept as savedata.ren.bad"));
        EXPECT_TRUE(log.Contains("*** First Save ***"));
        const SaveClass stored = Stored();
        EXPECT_EQ(stored, SaveClass::FirstLaunch(stored.myID));
        ExpectStoreHolds(menu, stored);
    }
}

TEST_F(SaveDataTest, ADamagedFileIsReplacedByItsBackupAndEveryDamagedCopyIsKept) {
    PutFile("savedata.ren", SaveClass::Encode(Rich()));
    MainMenu& menu = MakeMenu();
    MakeManager();
    // Makes the main file and its backup differ, 1234 coins against 5, so finding the rich values
    // later proves they came from the backup.
    menu.progress.coin = 1234;
    SaveData::SaveProgress();  // the rich file becomes the backup
    EXPECT_EQ(SaveClass::Decode(FileBytes("savedata.ren.bak")).value(), Rich());

    // The first damaged copy takes .bad and the second .bad.1. The second pass also needs the
    // backup to still hold the rich save after the first restore.
    for (const char* bad : {"savedata.ren.bad", "savedata.ren.bad.1"}) {
        SCOPED_TRACE(bad);
        const Bytes damaged = Damaged("damaged");
        PutFile("savedata.ren", damaged);
        LogCapture log;
        MainMenu& again = MakeMenu();
        MakeManager();
        EXPECT_EQ(FileBytes(bad), damaged) << "an earlier damaged copy is never replaced";
        EXPECT_TRUE(log.Contains("restored from savedata.ren.bak"));
        EXPECT_FALSE(log.Contains("*** First Save ***"));
        ExpectStoreHolds(again, Rich());
        EXPECT_EQ(Stored(), Rich());
    }

    // When the backup is damaged too, the game starts afresh; both copies stay for a person to look at.
    PutFile("savedata.ren", Damaged("garbage"));
    PutFile("savedata.ren.bak", Damaged("truncated"));
    LogCapture log;
    MakeMenu();
    MakeManager();
    EXPECT_TRUE(log.Contains("starting from defaults"));
    // The two passes above took .bad and .bad.1, so this third copy lands on .bad.2.
    EXPECT_EQ(FileBytes("savedata.ren.bad.2"), Damaged("garbage"));
    EXPECT_EQ(Stored(), SaveClass::FirstLaunch(Stored().myID));
}

TEST_F(SaveDataTest, ADamagedFileThatCannotBeKeptIsNeverWrittenOver) {
    // Every name it could be kept under is taken (by folders, which nothing may replace).
    std::filesystem::create_directories(dir / "savedata.ren.bad");
    // Takes .bad.1 to .bad.99, which with .bad makes a hundred blocked names. The test relies on
    // the manager trying no name beyond these.
    for (int n = 1; n < 100; ++n) std::filesystem::create_directories(dir / ("savedata.ren.bad." + std::to_string(n)));
    PutFile("savedata.ren.bak", SaveClass::Encode(Rich()));
    const Bytes damaged = Damaged("damaged");
    PutFile("savedata.ren", damaged);

    LogCapture log;
    MainMenu& menu = MakeMenu();
    MakeManager();
    EXPECT_TRUE(log.Contains("could not be kept under another name"));
    ExpectStoreHolds(menu, Rich());  // played on the backup's values, in memory
    menu.progress.coin = 5;
    SaveData::SaveProgress();
    SaveData::SaveProgress();
    EXPECT_EQ(log.Count("savedata.ren not saved"), 2) << "every refused save says so";
    EXPECT_EQ(FileBytes("savedata.ren"), damaged);
    EXPECT_NE(SaveFile::Notice().find("could not be kept aside"), std::string::npos);
}

TEST_F(SaveDataTest, AFolderThatCannotBeUsedSaysSoAtStartAndOnEverySave) {
    // A plain file stands where a parent folder would have to be, so the data folder below it
    // cannot be created.
    PutFile("in-the-way", {1});
    Storage::SetDataDir((dir / "in-the-way" / "data").string());
    LogCapture log;
    MainMenu& menu = MakeMenu();
    MakeManager();
    EXPECT_FALSE(log.Contains("fail searching savedata.ren")) << "nothing was searched";
    EXPECT_TRUE(log.Contains("no usable data folder"));
    EXPECT_EQ(menu.progress.level, 1);
    // Drops the messages from the start, so the count below covers only the one save.
    log.Clear();
    SaveData::SaveProgress();
    EXPECT_EQ(log.Count("not written"), 1);
    EXPECT_NE(SaveFile::Notice().find("in-the-way"), std::string::npos) << SaveFile::Notice();
}

TEST_F(SaveDataTest, ASecondCopyOfTheGamePlaysWithoutSavingAndTellsThePlayerOnce) {
    std::filesystem::create_directories(dir);
    PutFile("savedata.ren", SaveClass::Encode(Rich()));
    // A flock lock belongs to the open file description, so a second open of .lock conflicts even
    // within this process and can stand in for another copy. It must be held before the managers
    // are built.
    const int other = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT, 0644);  // the first copy
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    LogCapture log;
    MainMenu& menu = MakeMenu();
    BuildSaveManagers();
    ExpectStoreHolds(menu, Rich());  // it still reads the player's progress
    Frames(2);
    ASSERT_NE(SaveNotice::instance, nullptr);
    EXPECT_NE(SaveNotice::instance->shown().find(dir.string()), std::string::npos) << "says where";
    EXPECT_TRUE(SaveNotice::instance->band->activeSelf());
    EXPECT_EQ(log.Count("plays without saving"), 1);

    menu.progress.coin = 1;
    SaveData::SaveProgress();
    EXPECT_EQ(SaveClass::Decode(FileBytes("savedata.ren")).value(), Rich()) << "the first copy's file is untouched";
    // Runs past the display time so the band has to close; the further two seconds check that it
    // does not come back.
    Seconds(SaveNotice::kShowSeconds + 1.0);
    EXPECT_FALSE(SaveNotice::instance->band->activeSelf());
    Seconds(2.0);
    EXPECT_FALSE(SaveNotice::instance->band->activeSelf()) << "told once";
    ::close(other);
}

TEST_F(SaveDataTest, AWriteThatFailsMidwayLeavesTheOldFile) {
    PutFile("savedata.ren", SaveClass::Encode(Rich()));
    MainMenu& menu = MakeMenu();
    MakeManager();
    const Bytes before = FileBytes("savedata.ren");

    LogCapture log;
    menu.progress.coin = 99;
    // Armed after the manager has loaded, so it hits the save below. It spoils one write only: the
    // second save goes through and stores the 99 coins.
    Storage::FailNextWriteAfter(40);
    SaveData::SaveProgress();
    EXPECT_FALSE(log.Contains("*** S A V E ***"));
    EXPECT_EQ(FileBytes("savedata.ren"), before);

    SaveData::SaveProgress();
    EXPECT_TRUE(log.Contains("*** S A V E ***"));
    EXPECT_EQ(Stored().coin, 99);
}

TEST_F(SaveDataTest, OddArrayLengthsAndOutOfRangeValuesReachTheStoreSafely) {
    std::vector<bool> weapons(10, false), effects(120, true);
    weapons[9] = true;
    // Written member by member, so that array lengths and values can be ones the game's own saves
    // would not hold.
    NrbfClassRecord r{"SaveClass",
                      "Lib",
                      {NrbfMember::String("myID", "abcdefghijklmnopqrstuvwxyz012345"), NrbfMember::Int32("level", 80),
                       NrbfMember::Int32("tier", 9), NrbfMember::Int32("exp", 0), NrbfMember::Int32("coin", 1),
                       NrbfMember::Int32("jewel", 2), NrbfMember::Int32Array("originalScores", std::vector<int32_t>{500, 400}),
                       NrbfMember::Int32Array("speedScores", std::vector<int32_t>{60, 50, 40, 30, 20}),
                       NrbfMember::Int32("currentWeaponID", 150), NrbfMember::Int32("currentEffectID", -4),
                       NrbfMember::BooleanArray("holdWeapons", weapons), NrbfMember::BooleanArray("holdEffects", effects)}};
    PutFile("savedata.ren", NrbfWriter::Write(r));
    MainMenu& menu = MakeMenu();
    MakeManager();

    // Tier 9 is brought down to 6, while the item numbers 150 and -4 both fall back to item 0.
    EXPECT_EQ(menu.progress.tier, 6);
    EXPECT_EQ(menu.progress.currentWeaponID, 0);
    EXPECT_EQ(menu.progress.currentEffectID, 0);
    // Two stored scores are padded with a zero to three, and five are cut to the first three.
    const int32_t wantOriginal[3] = {500, 400, 0}, wantSpeed[3] = {60, 50, 40};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(menu.progress.originalScores[i], wantOriginal[i]) << i;
        EXPECT_EQ(menu.progress.speedScores[i], wantSpeed[i]) << i;
    }
    for (size_t i = 0; i < SaveClass::kItemSlots; ++i) {
        EXPECT_EQ(menu.progress.holdWeapons[i], i == 9) << i;  // the stored 10 replace the first 10
        EXPECT_TRUE(menu.progress.holdEffects[i]) << i;
    }
}

TEST_F(SaveDataTest, WithoutAManagerOrAStoreNothingIsSavedAndItIsLogged) {
    LogCapture log;
    // With no manager the call logs and returns, so callers need not check for one first.
    SaveData::SaveProgress();
    EXPECT_TRUE(log.Contains("no save manager, progress not saved"));

    MakeManager();  // a game scene started on its own: no menu store
    EXPECT_TRUE(log.Contains("no menu store to load into"));
    SaveData::SaveProgress();
    EXPECT_TRUE(log.Contains("no menu store, progress not saved"));
}

TEST_F(SaveDataTest, ManagerOutlivesGameScenesAndAReloadedMenuReplacesIt) {
    // Builds the menu before the managers, the order that loading depends on, and runs again each
    // time scene 0 is loaded.
    SceneManager::Register(0, "MainScene", [] {
        CreateObject("MainMenu").Add<MainMenu>();
        BuildSaveManagers();
    });
    // This scene makes neither a menu nor a manager, so whatever saves the 31 coins below has
    // survived the scene change.
    SceneManager::Register(1, "GameScene", [] { CreateObject("Game"); });
    SceneManager::LoadNow(0);
    Frames(1);
    SaveData* first = SaveData::sd;
    ASSERT_NE(first, nullptr);

    SceneManager::LoadScene(1);
    Frames(2);
    ASSERT_EQ(SaveData::sd, first);
    MainMenu::instance->progress.coin = 31;
    SaveData::SaveProgress();
    EXPECT_EQ(Stored().coin, 31);

    SceneManager::LoadScene(0);
    Frames(2);
    // Checked only for null and not against the first pointer, because the reload may have
    // replaced that manager.
    ASSERT_NE(SaveData::sd, nullptr);
    EXPECT_EQ(MainMenu::instance->progress.coin, 31) << "the reloaded menu reads the file again";
    std::vector<SaveData*> managers;
    for (Object* root : Scene::Live().roots()) root->GetAllInChildren(managers, true);
    // Requires exactly one manager in the live scene, the one sd points to. An old one left behind
    // would make the list longer.
    EXPECT_EQ(managers, std::vector<SaveData*>{SaveData::sd});
}

}  // namespace
}  // namespace mw::test
