// The player's progress as stored in the progress file.
#include "game/meta/SaveClass.h"

#include "engine/Log.h"
#include "engine/serial/NrbfMemberReader.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace mw {

namespace {

// The record's array members are built from vectors, while the progress holds fixed-size arrays.
template <typename T, size_t N>
std::vector<T> ToVector(const std::array<T, N>& a) {
    return std::vector<T>(a.begin(), a.end());
}

// Keeps a counter from a file inside the range the game's sums can hold (level * 100, the coins of
// a game added to the purse), logging when it had to move.
void ClampCounter(const char* name, int32_t& value, int32_t low, int32_t high) {
    const int32_t clamped = std::clamp(value, low, high);
    if (clamped == value) return;
    Log::Write(std::string("SaveClass: ") + name + " " + std::to_string(value) + " out of range, using " +
               std::to_string(clamped));
    value = clamped;
}

// A bad id falls back to 0 and not to the nearest valid one, because item 0 is the one FirstLaunch
// marks as owned. With 12 items, both 12 and -1 become 0.
void ClampItemId(const char* name, int32_t& id, int32_t itemCount) {
    if (id >= 0 && id < itemCount) return;
    Log::Write(std::string("SaveClass: ") + name + " " + std::to_string(id) + " is not an item, using 0");
    id = 0;
}

}  // namespace

// The state of a new player: level 1, with the first weapon and the first effect owned. Decode
// also starts from it, so changing these values affects loading as well.
SaveClass SaveClass::FirstLaunch(std::string newId) {
    SaveClass s;
    s.myID = std::move(newId);
    s.level = 1;
    s.holdWeapons[0] = true;
    s.holdEffects[0] = true;
    return s;
}

std::vector<uint8_t> SaveClass::Encode(const SaveClass& s) {
    NrbfClassRecord r;
    r.className = kClassName;
    r.libraryName = kLibraryName;
    // Decode looks the members up by these names, so a name or type changed here must be changed
    // there too, and files already written still carry the old one.
    r.members = {
        NrbfMember::String("myID", s.myID),
        NrbfMember::Int32("level", s.level),
        NrbfMember::Int32("tier", s.tier),
        NrbfMember::Int32("exp", s.exp),
        NrbfMember::Int32("coin", s.coin),
        NrbfMember::Int32("jewel", s.jewel),
        NrbfMember::Int32Array("originalScores", ToVector(s.originalScores)),
        NrbfMember::Int32Array("speedScores", ToVector(s.speedScores)),
        NrbfMember::Int32("currentWeaponID", s.currentWeaponID),
        NrbfMember::Int32("currentEffectID", s.currentEffectID),
        NrbfMember::BooleanArray("holdWeapons", ToVector(s.holdWeapons)),
        NrbfMember::BooleanArray("holdEffects", ToVector(s.holdEffects)),
    };
    return NrbfWriter::Write(r);
}

// Works in three stages: parse the record, read its members, then bring the values into range. A
// record that cannot be read is reported as damaged with its reason, while a value that is merely
// out of range is corrected and logged, so one bad number does not cost the player the whole file.
DecodeResult<SaveClass> SaveClass::Decode(std::span<const uint8_t> bytes, int32_t itemCount) {
    auto read = NrbfReader::ReadClass(bytes, kClassName);
    if (!read) return DecodeResult<SaveClass>::Damaged(read.reason());
    const NrbfClassRecord& record = read.value();

    SaveClass s = FirstLaunch("");  // a null or absent identifier reads as empty
    NrbfMemberReader in(record);
    in.Read("myID", s.myID);
    in.Read("level", s.level);
    in.Read("tier", s.tier);
    in.Read("exp", s.exp);
    in.Read("coin", s.coin);
    in.Read("jewel", s.jewel);
    // The spans cover the fixed arrays themselves, so the values are read in place.
    in.Read("originalScores", std::span<int32_t>(s.originalScores));
    in.Read("speedScores", std::span<int32_t>(s.speedScores));
    in.Read("currentWeaponID", s.currentWeaponID);
    in.Read("currentEffectID", s.currentEffectID);
    in.Read("holdWeapons", std::span<bool>(s.holdWeapons));
    in.Read("holdEffects", std::span<bool>(s.holdEffects));
    // One check covers all the reads above; nothing read from the file is used before it.
    if (!in.ok()) return DecodeResult<SaveClass>::Damaged(in.error());

    // The tier and the equipped ids index scene tables, so out-of-range values must not survive a load.
    const int32_t tier = std::clamp(s.tier, 0, kTopTier);
    if (tier != s.tier) {
        Log::Write("SaveClass: tier " + std::to_string(s.tier) + " out of range, using " + std::to_string(tier));
        s.tier = tier;
    }
    // The lower bound is 1, not 0, because level * 100 is the experience a level needs and must
    // stay positive.
    ClampCounter("level", s.level, 1, kMaxLevel);
    ClampCounter("exp", s.exp, 0, std::numeric_limits<int32_t>::max());
    ClampCounter("coin", s.coin, 0, std::numeric_limits<int32_t>::max());
    ClampCounter("jewel", s.jewel, 0, std::numeric_limits<int32_t>::max());
    // Must come before the two id checks. At least 1 keeps the fallback id 0 valid, and at most
    // kItemSlots keeps an accepted id inside the owned arrays, whatever count the caller passes.
    itemCount = std::clamp(itemCount, 1, static_cast<int32_t>(kItemSlots));
    ClampItemId("currentWeaponID", s.currentWeaponID, itemCount);
    ClampItemId("currentEffectID", s.currentEffectID, itemCount);
    return DecodeResult<SaveClass>::Ok(std::move(s));
}

}  // namespace mw
