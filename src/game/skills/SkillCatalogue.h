// The skill catalogue: every skill the level-up choice can offer, by number, with its name, icon,
// description, limit and what taking it does. The numbers are fixed: sprite names, localisation
// keys ("skill_{n}") and the damage model's reading of big bang use them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace mw {

class GameManager;
class LevelUpPanel;

enum class Skill : int32_t {
    LifeUp = 0,
    LifeRecovery = 1,
    DamageUp = 2,
    SubWeapon = 3,
    Expansion = 4,
    Concentration = 5,
    Overheat = 6,
    Critical = 7,
    BigBang = 8,
    FastSupply = 9,
    SupportAttack = 10,
    CoreBreaker = 11,
    ShockWave = 12,
    BlackHole = 13,
    ThreeCushion = 14,
    ThirdParty = 15,
    Freeze = 16,
    Count  // not a skill: one past the last, so the count follows the list
};

inline constexpr int32_t kSkillCount = static_cast<int32_t>(Skill::Count);

constexpr int32_t Number(Skill s) { return static_cast<int32_t>(s); }
constexpr size_t Index(Skill s) { return static_cast<size_t>(s); }
constexpr bool IsSkillNumber(int32_t n) { return n >= 0 && n < kSkillCount; }

// What taking a skill acts on.
struct SkillUse {
    Skill skill;
    int32_t level;        // the level just reached
    LevelUpPanel& panel;  // the sequences a skill starts run on its object
    GameManager* manager;  // lives and the third party; null in a scene without one
};

struct SkillEntry {
    Skill skill;              // the entry's own place, checked when the table is compiled
    const char* name;         // the first part of the description line
    const char* description;  // the rest, after " | "
    const char* icon;         // sprite
    const char* infoKey;      // localisation key of the description banner
    int32_t maxLevel;         // highest level; -1: no limit
    void (*apply)(const SkillUse&);  // the effect of the level just reached
};

using SkillTable = std::array<SkillEntry, kSkillCount>;

// Every skill, in skill order.
const SkillTable& Skills();
const SkillEntry& SkillOf(Skill s);
// The English description line: "name | description".
std::string SkillInfoLine(Skill s);
// The skill's short name in the current language: the banner line's part before " | " (the
// English name when the table has no line for it).
std::string SkillShortName(Skill s);
// What the skill does, in one short line for its card in the current language ("skill_card_{n}";
// the description's part after " | " when the table has no card line).
std::string SkillCardLine(Skill s);
// The banner line laid out for a box `width` units wide at `fontSize`: as it is when it fits on
// one line, else with the name and the description on two lines, so no line breaks inside a word.
std::string SkillInfoLayout(const std::string& line, float fontSize, float width);

// True when `order` names every skill exactly once (for preference lists that must cover them all).
constexpr bool NamesEverySkillOnce(const std::array<Skill, kSkillCount>& order) {
    std::array<bool, kSkillCount> seen{};
    for (Skill s : order) {
        if (!IsSkillNumber(Number(s)) || seen[Index(s)]) return false;
        seen[Index(s)] = true;
    }
    return true;
}

}  // namespace mw
