#include "game/skills/SkillCatalogue.h"

#include <cctype>
#include <string_view>

#include "engine/Log.h"
#include "engine/Object.h"
#include "game/core/GameManager.h"
#include "game/core/Planet.h"
#include "game/core/Player.h"
#include "game/core/WeaponEffect.h"
#include "game/enemies/spawn/MapManager.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/skills/LevelUpPanel.h"
#include "game/skills/PlanetFreeze.h"
#include "game/skills/Subweapon.h"

namespace mw {

namespace {

// The scene object a skill acts on, or null after one log line per skill, so a half-built scene
// still plays and the skill does the rest of its work.
template <class T>
T* Need(T* p, const SkillUse& u, const char* what) {
    if (p) return p;
    static std::array<bool, kSkillCount> warned{};
    if (!warned[Index(u.skill)]) {
        warned[Index(u.skill)] = true;
        Log::Write("LevelUpPanel: skill " + std::to_string(Number(u.skill)) + " (" + SkillOf(u.skill).name +
                   ") has no " + what + " in the scene");
    }
    return nullptr;
}

Player* ThePlayer(const SkillUse& u) { return Need(Player::instance, u, "player"); }
WeaponEffect* TheBeam(const SkillUse& u) { return Need(WeaponEffect::instance, u, "beam"); }
Planet* ThePlanet(const SkillUse& u) { return Need(Planet::instance, u, "planet"); }
GameManager* TheManager(const SkillUse& u) { return Need(u.manager, u, "game manager"); }

// Each effect applies the level just reached, in the order the steps are listed. Timers that
// skills start run on the panel's object and begin before the delay is lowered, so their first
// period is the one from before the choice.
constexpr SkillTable kTable = {{
    {Skill::LifeUp, "life up", "max life + 1", "skill_0", "skill_0", -1,
     [](const SkillUse& u) {
         if (GameManager* gm = TheManager(u)) gm->UnlimitRecovery();
     }},
    {Skill::LifeRecovery, "life recovery", "current life + 3", "skill_1", "skill_1", -1,
     [](const SkillUse& u) {
         if (GameManager* gm = TheManager(u))
             for (int i = 0; i < 3; ++i) gm->Recovery();
     }},
    {Skill::DamageUp, "damage up", "current damage +", "skill_2", "skill_2", -1,
     [](const SkillUse& u) {
         if (Player* p = ThePlayer(u)) p->currentDamage *= 1.1f;
     }},
    // Its stages come at levels 1, 3 and 5.
    {Skill::SubWeapon, "sub-weapon", "sub weapon upgrade", "skill_3", "skill_3", 5,
     [](const SkillUse& u) {
         Subweapon* sub = Need(Subweapon::instance, u, "sub-weapon");
         if (!sub) return;
         sub->currentSubweaponLevel += 1;
         sub->currentMagnification += 0.1f;
         if (u.level == 1) u.panel.StartSequence(sub->Level1Upgrade());
         else if (u.level == 3) u.panel.StartSequence(sub->Level2Upgrade());
         else if (u.level == 5) u.panel.StartSequence(sub->Level3Upgrade());
     }},
    {Skill::Expansion, "expansion", "movable area expansion", "skill_4", "skill_4", 3,
     [](const SkillUse& u) {
         if (Player* p = ThePlayer(u)) u.panel.StartSequence(p->MovableAreaExpansion());
     }},
    {Skill::Concentration, "concentration", "shorter attack length increases damage", "skill_5", "skill_5", 5,
     [](const SkillUse& u) {
         WeaponEffect* beam = TheBeam(u);
         if (!beam) return;
         beam->activeLengthDamage = true;
         beam->currentLengthMagnification += 0.2f;
         beam->lengthConst += 0.2f;
     }},
    {Skill::Overheat, "overheat", "maintaining an attack increases damage", "skill_6", "skill_6", 5,
     [](const SkillUse& u) {
         WeaponEffect* beam = TheBeam(u);
         if (!beam) return;
         beam->activeOverheat = true;
         beam->currentOverheatMagnification += 0.3f;
     }},
    {Skill::Critical, "critical", "critical chance, damage +", "skill_7", "skill_7", 5,
     [](const SkillUse& u) {
         Player* p = ThePlayer(u);
         if (!p) return;
         p->currentCriticalChance += 0.1f;
         p->currentCriticalDamage += 0.05f;
     }},
    // Only the level: the damage model reads it when a meteorite is destroyed.
    {Skill::BigBang, "big bang", "detonates when an enemy is destroyed.", "skill_8", "skill_8", 1,
     [](const SkillUse&) {}},
    // 10 s less one per level: the limit keeps the period at 5 s or more.
    {Skill::FastSupply, "fast supply", "reduces item supply interval", "skill_9", "skill_9", 5,
     [](const SkillUse& u) {
         if (MapManager* map = Need(MapManager::instance, u, "spawn director")) map->bonusItemDelay -= 1.f;
     }},
    // 2 s less 0.3 s per level: the limit keeps the period at 0.5 s.
    {Skill::SupportAttack, "support attack", "supports attack from the planet", "skill_10", "skill_10", 5,
     [](const SkillUse& u) {
         Planet* planet = ThePlanet(u);
         if (!planet) return;
         if (u.level == 1) u.panel.StartSequence(planet->PlanetLaser());
         planet->planetLaserDelay -= 0.3f;
     }},
    {Skill::CoreBreaker, "corebreaker", "destroys enemy in one shot", "skill_11", "skill_11", 10,
     [](const SkillUse& u) {
         if (Player* p = ThePlayer(u)) p->currentCoreBreakChance += 0.01f;
     }},
    {Skill::ShockWave, "shock wave", "creates a shock wave around when enemy attacks", "skill_12", "skill_12", 5,
     [](const SkillUse& u) {
         if (Player* p = ThePlayer(u)) p->currentShockwaveChance += 0.1f;
     }},
    // 8 s less 0.5 s per level: the limit keeps the period at 5.5 s; the second hole comes at 3.
    {Skill::BlackHole, "black hole", "creates a black hole attacking an enemy in a random area", "skill_13",
     "skill_13", 5,
     [](const SkillUse& u) {
         Player* p = ThePlayer(u);
         if (!p) return;
         if (u.level == 1) u.panel.StartSequence(p->BlackholeOn());
         if (u.level == 3) p->blackholeCount += 1;
         p->blackholeDelay -= 0.5f;
     }},
    {Skill::ThreeCushion, "three cushion", "creates a sphere that attacks enemies 3 times", "skill_14", "skill_14",
     5,
     [](const SkillUse& u) {
         if (Player* p = ThePlayer(u)) p->currentThreeCushionChance += 0.05f;
     }},
    {Skill::ThirdParty, "third party", "creates third weapons that move around.", "skill_15", "skill_15", 1,
     [](const SkillUse& u) {
         GameManager* gm = TheManager(u);
         if (!gm) return;
         gm->currentThirdPartyLevel += 1;
         if (Object* tp = Need(gm->thirdParty, u, "third party")) tp->SetActive(true);
     }},
    // 8 s less 0.5 s per level: the limit keeps the period at 5 s; one more field every second
    // level, four per freeze at 6.
    {Skill::Freeze, "freeze", "slows enemies down", "skill_16", "skill_16", 6,
     [](const SkillUse& u) {
         Planet* planet = ThePlanet(u);
         if (!planet) return;
         if (u.level == 1) u.panel.StartSequence(PlanetFreeze::Freeze(*planet));
         if (u.level % 2 == 0) planet->freezeCount += 1;
         planet->freezeDelay -= 0.5f;
     }},
}};

constexpr bool TableIsComplete() {
    for (int32_t i = 0; i < kSkillCount; ++i) {
        const SkillEntry& e = kTable[static_cast<size_t>(i)];
        if (Number(e.skill) != i || !e.name || !e.description || !e.apply || !e.icon || !e.infoKey) return false;
        if (e.maxLevel == 0 || e.maxLevel < -1) return false;
    }
    return true;
}
static_assert(TableIsComplete(),
              "every skill needs its entry in its own place, with its texts, keys, limit and effect");

}  // namespace

const SkillTable& Skills() { return kTable; }

const SkillEntry& SkillOf(Skill s) { return kTable[Index(s)]; }

std::string SkillInfoLine(Skill s) {
    const SkillEntry& e = SkillOf(s);
    return std::string(e.name) + " | " + e.description;
}

namespace {
constexpr std::string_view kNameSeparator = " | ";

// Columns of the pixel font: one for a byte below 0x80, two for any other character (kana,
// kanji, hangul and marks are full width in it).
float Columns(std::string_view text) {
    float columns = 0;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        columns += b < 0x80 ? 1.f : 2.f;
        i += length;
    }
    return columns;
}
}  // namespace

std::string SkillShortName(Skill s) {
    const std::string line = LocalizationSystem::GetLocalizedValue(SkillOf(s).infoKey).text;
    const std::string& source = line.empty() ? SkillInfoLine(s) : line;
    const size_t cut = source.find(kNameSeparator);
    std::string name = cut == std::string::npos ? source : source.substr(0, cut);
    if (line.empty() && !name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

std::string SkillCardLine(Skill s) {
    const std::string card = LocalizationSystem::GetLocalizedValue("skill_card_" + std::to_string(Number(s))).text;
    if (!card.empty()) return card;
    const std::string line = LocalizationSystem::GetLocalizedValue(SkillOf(s).infoKey).text;
    const size_t cut = line.find(kNameSeparator);
    return cut == std::string::npos ? std::string(SkillOf(s).description) : line.substr(cut + kNameSeparator.size());
}

std::string SkillInfoLayout(const std::string& line, float fontSize, float width) {
    // A column of the font is half as wide as a line is high.
    if (Columns(line) * fontSize * 0.5f <= width) return line;
    const size_t cut = line.find(kNameSeparator);
    if (cut == std::string::npos) return line;
    return line.substr(0, cut) + "\n" + line.substr(cut + kNameSeparator.size());
}

}  // namespace mw
