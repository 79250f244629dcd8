// The progress record against files written by the standard serializer, and its tolerant decoding.
#include "game/meta/SaveClass.h"

#include "engine/Log.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "support/NrbfFixture.h"

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace mw {
namespace {

using Bytes = std::vector<uint8_t>;

// The identifier stored in progress-default.bin and progress-rich.bin, so expected values compared
// with those files must be built from it.
const std::string kFixedId = "5f3c9a1e7b2d4068a9c1e3f57b9d2a40";

// Drops the last cut bytes of a fixture. A cut as long as the file or longer gives an empty
// buffer, since the unsigned subtraction would otherwise wrap round to a huge size.
Bytes Truncated(const std::string& name, size_t cut) {
    Bytes b = test::ReadNrbfFixture(name);
    b.resize(b.size() > cut ? b.size() - cut : 0);
    return b;
}

// Must stay equal to the contents of progress-rich.bin, because the fixture test compares both the
// decoded value and the encoded bytes. Changing a number here means regenerating that file.
SaveClass RichProgress() {
    SaveClass s = SaveClass::FirstLaunch(kFixedId);
    s.level = 37;
    s.tier = 4;
    s.exp = 1234;
    s.coin = 98765;
    s.jewel = 4321;
    s.originalScores = {50000, 30000, 12};
    s.speedScores = {4500, 2500, 7};
    s.currentWeaponID = 12;
    s.currentEffectID = 33;
    // Added to what FirstLaunch already owns. Index 98 is the last of the 99 slots, so an array
    // cut one short would show.
    for (int i : {5, 12, 98}) s.holdWeapons[i] = true;
    for (int i : {33, 97}) s.holdEffects[i] = true;
    return s;
}

// progress-default.bin re-encoded with some members replaced (or added when absent) or removed.
Bytes WithMembers(const std::vector<NrbfMember>& replaced, const std::vector<std::string>& removed = {}) {
    auto read = NrbfReader::Read(test::ReadNrbfFixture("progress-default.bin"));
    EXPECT_TRUE(read.ok());
    NrbfClassRecord r = read.value();
    for (const auto& m : replaced) {
        // A match is replaced in its own place, so the member order of the fixture is kept; a new
        // name goes to the end.
        bool found = false;
        for (auto& old : r.members)
            if (old.name() == m.name()) old = m, found = true;
        if (!found) r.members.push_back(m);
    }
    // Removal runs after replacement, so a name given in both lists ends up absent.
    std::erase_if(r.members, [&](const NrbfMember& m) {
        return std::find(removed.begin(), removed.end(), m.name()) != removed.end();
    });
    return NrbfWriter::Write(r);
}

// Returns a value, so it cannot use ASSERT, which needs a void function. A failed decode is
// recorded with its reason and the test goes on with a default SaveClass, which then usually fails
// the comparisons too.
SaveClass DecodeOk(const Bytes& bytes, int32_t itemCount = SaveClass::kItemSlots) {
    auto d = SaveClass::Decode(bytes, itemCount);
    EXPECT_TRUE(d.ok()) << d.reason();
    return d.ok() ? d.value() : SaveClass{};
}

TEST(SaveClass, FixturesDecodeToTheirValuesAndEncodeBackByteForByte) {
    // Mixes UTF-8 sequences of two, three and four bytes with ASCII. The literal is split before
    // "e-" because a hex escape takes in all hex digits that follow: \x9F and then e would be read
    // as one escape, \x9Fe, too big for a char.
    SaveClass unicode = SaveClass::FirstLaunch(
        "\xC3\xBC\xE6\x97\xA5\xE6\x9C\xAC\xED\x95\x9C-Stra\xC3\x9F"
        "e-\xF0\x9F\x98\x80-x");
    // The file to compare with after encoding is named separately because decoding can lose a
    // distinction: null and empty identifiers give the same SaveClass, hence the same bytes.
    const struct {
        const char* file;
        SaveClass expected;
        const char* encodesTo;
    } cases[] = {
        {"progress-default.bin", SaveClass::FirstLaunch(kFixedId), "progress-default.bin"},
        {"progress-rich.bin", RichProgress(), "progress-rich.bin"},
        {"progress-empty-id.bin", SaveClass::FirstLaunch(""), "progress-empty-id.bin"},
        // A null identifier reads as empty, and is written back as the empty string.
        {"progress-null-id.bin", SaveClass::FirstLaunch(""), "progress-empty-id.bin"},
        {"progress-unicode-id.bin", unicode, "progress-unicode-id.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const SaveClass decoded = DecodeOk(test::ReadNrbfFixture(c.file));
        EXPECT_EQ(decoded, c.expected);
        EXPECT_EQ(SaveClass::Encode(decoded), test::ReadNrbfFixture(c.encodesTo));
    }
}

TEST(SaveClass, EveryOwnedFlagSurvivesARoundTrip) {
    SaveClass s = RichProgress();
    for (size_t i = 0; i < SaveClass::kItemSlots; ++i) {
        // The two patterns differ so that swapped or shifted arrays are noticed: item 0 is owned
        // as a weapon only, item 1 as an effect only, item 2 as neither and item 3 as both.
        s.holdWeapons[i] = i % 3 == 0;
        s.holdEffects[i] = i % 2 == 1;
    }
    // 98 % 3 is 2, so this weapon is equipped without being owned. It must still come back as 98:
    // decoding checks the id against the table size, not against the owned flags.
    s.currentWeaponID = 98;
    EXPECT_EQ(DecodeOk(SaveClass::Encode(s)), s);
}

TEST(SaveClass, ArraysOfOtherLengthsAreCopiedOverTheShorterLength) {
    const SaveClass s = DecodeOk(WithMembers({
        NrbfMember::Int32Array("originalScores", std::vector<int32_t>{9, 8, 7, 6, 5}),
        NrbfMember::Int32Array("speedScores", std::vector<int32_t>{4}),
        NrbfMember::BooleanArray("holdWeapons", std::vector<bool>(200, true)),
        NrbfMember::BooleanArray("holdEffects", std::vector<bool>{false, true}),
    }));
    EXPECT_EQ(s.originalScores, (std::array<int32_t, 3>{9, 8, 7}));
    // One stored score replaces the first slot and the other two keep their first-launch zeros.
    EXPECT_EQ(s.speedScores, (std::array<int32_t, 3>{4, 0, 0}));
    EXPECT_EQ(std::count(s.holdWeapons.begin(), s.holdWeapons.end(), true), 99);
    // A stored false wins over the first-launch value, in which item 0 is owned. Slots from 2 on
    // are not covered by the two stored flags and stay false.
    EXPECT_FALSE(s.holdEffects[0]);
    EXPECT_TRUE(s.holdEffects[1]);
    EXPECT_EQ(std::count(s.holdEffects.begin(), s.holdEffects.end(), true), 1);
}

TEST(SaveClass, NullAndEmptyMembersKeepFirstLaunchValues) {
    // Built with an empty identifier, not kFixedId: the null myID replaces the one in the fixture
    // and reads as empty. The null and empty arrays copy nothing, so the defaults stay.
    const SaveClass defaults = SaveClass::FirstLaunch("");
    EXPECT_EQ(DecodeOk(WithMembers({
                  NrbfMember::String("myID", std::nullopt),
                  NrbfMember::Int32Array("originalScores", std::nullopt),
                  NrbfMember::Int32Array("speedScores", std::vector<int32_t>{}),
                  NrbfMember::BooleanArray("holdWeapons", std::nullopt),
                  NrbfMember::BooleanArray("holdEffects", std::vector<bool>{}),
              })),
              defaults);
    // A member the record does not know is skipped.
    EXPECT_EQ(DecodeOk(WithMembers({NrbfMember::Int32("future", 5)})), SaveClass::FirstLaunch(kFixedId));
}

TEST(SaveClass, TierAndEquippedIdsAreClampedToTheTables) {
    // Tier goes to the nearer end of 0 to 6, but an id outside the table becomes 0, not the last
    // item. With 30 items, weapon 29 is kept while effect 30 turns into 0.
    const struct {
        int32_t tier, weapon, effect, itemCount;
        int32_t wantTier, wantWeapon, wantEffect;
    } cases[] = {
        {-3, 0, 0, 99, 0, 0, 0},   {9, 0, 0, 99, 6, 0, 0},  {6, 98, 98, 99, 6, 98, 98}, {3, 99, -1, 99, 3, 0, 0},
        {3, 29, 30, 30, 3, 29, 0}, {3, 5, 5, 500, 3, 5, 5},  // a table size above the owned-flag count counts as 99
        {3, 120, 1, 500, 3, 0, 1}, {3, 1, 0, 0, 3, 0, 0},    // an empty table still leaves item 0
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a line logged for one row cannot satisfy or spoil
        // the check of the next.
        LogCapture log;
        const SaveClass s =
            DecodeOk(WithMembers({NrbfMember::Int32("tier", c.tier), NrbfMember::Int32("currentWeaponID", c.weapon),
                                  NrbfMember::Int32("currentEffectID", c.effect)}),
                     c.itemCount);
        EXPECT_EQ(s.tier, c.wantTier) << c.tier;
        EXPECT_EQ(s.currentWeaponID, c.wantWeapon) << c.weapon << " of " << c.itemCount;
        EXPECT_EQ(s.currentEffectID, c.wantEffect) << c.effect << " of " << c.itemCount;
        // Works both ways: a corrected value has to be logged, and a row whose values are all in
        // range has to log nothing.
        EXPECT_EQ(log.lines().empty(), c.tier == c.wantTier && c.weapon == c.wantWeapon && c.effect == c.wantEffect);
    }
}

TEST(SaveClass, CountersAreClampedToWhatTheGameCanAddTo) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Level has a floor of 1 and a ceiling of kMaxLevel. The other three have a floor of 0 and may
    // keep the largest int32_t.
    const struct {
        const char* name;
        int32_t stored, loaded;
    } cases[] = {
        {"level", 0, 1},         {"level", -7, 1},       {"level", kMax, SaveClass::kMaxLevel},
        {"level", 250, 250},     {"exp", -1, 0},         {"exp", kMax, kMax},
        {"coin", -2000, 0},      {"coin", kMax, kMax},   {"jewel", std::numeric_limits<int32_t>::min(), 0},
        {"jewel", 123456, 123456},
    };
    for (const auto& c : cases) {
        const SaveClass s = DecodeOk(WithMembers({NrbfMember::Int32(c.name, c.stored)}));
        // Any name other than the first three reads the jewel field, so a row for a new counter
        // needs a branch here as well.
        const int32_t loaded = std::string(c.name) == "level" ? s.level
                               : std::string(c.name) == "exp" ? s.exp
                               : std::string(c.name) == "coin" ? s.coin
                                                               : s.jewel;
        EXPECT_EQ(loaded, c.loaded) << c.name << " " << c.stored;
    }
}

TEST(SaveClass, DamagedOrForeignFilesAreRejected) {
    const struct {
        const char* what;
        Bytes bytes;
        // A part of the expected message, enough to show that the file was refused for the
        // intended cause and not for some other one.
        const char* reason;
    } cases[] = {
        {"truncated", Truncated("progress-rich.bin", 3), "does not fit in the bytes left"},
        {"settings file", test::ReadNrbfFixture("settings-custom.bin"), "not SaveClass"},
        {"level as a float", WithMembers({NrbfMember::Single("level", 3.0f)}), "'level'"},
        {"scores as booleans", WithMembers({NrbfMember::BooleanArray("speedScores", std::vector<bool>{true})}),
         "'speedScores'"},
        {"identifier as a number", WithMembers({NrbfMember::Int32("myID", 7)}), "'myID'"},
        // One flipped bit in a name: the record lacks "coin", which must not load as 0 and be saved so.
        {"coin renamed Coin", WithMembers({NrbfMember::Int32("Coin", 5000)}, {"coin"}), "lacks member 'coin'"},
        {"members removed", WithMembers({}, {"level", "holdWeapons"}), "lacks member 'level'"},
    };
    for (const auto& c : cases) {
        const auto d = SaveClass::Decode(c.bytes);
        // ASSERT rather than EXPECT, because the next line asks for a reason that belongs to a
        // failed decode.
        ASSERT_FALSE(d.ok()) << c.what;
        EXPECT_NE(d.reason().find(c.reason), std::string::npos) << c.what << ": " << d.reason();
    }
}

}  // namespace
}  // namespace mw
