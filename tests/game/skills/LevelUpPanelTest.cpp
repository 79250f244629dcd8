// The level-up choice: what is offered, what each skill does, the slide of the two blocks in both
// layouts, a tap on a button, the description banner and the pause panel's learnt skills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Planet.h"
#include "game/core/Player.h"
#include "game/core/TouchControl.h"
#include "game/core/WeaponEffect.h"
#include "game/enemies/pools/O_Blackhole.h"
#include "game/enemies/spawn/MapManager.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/MainMenu.h"
#include "game/skills/LevelUpPanel.h"
#include "game/skills/SkillCatalogue.h"
#include "game/skills/SkillIcon.h"
#include "game/skills/Subweapon.h"
#include "game/skills/SkillScene.h"

namespace mw {

// Test listings name a language case by its language. The name generator calls this directly:
// a printer found through PrintToString may be another file's instance of the same template.
static const char* LanguageName(Language language) {
    // Any language other than Japanese and Korean falls through to "English", so a language added
    // later would share that name until it gets its own branch here.
    return language == Language::Japanese ? "Japanese" : language == Language::Korean ? "Korean" : "English";
}
static void PrintTo(Language language, std::ostream* os) { *os << LanguageName(language); }

namespace {

using test::SkillScene;

// ---- the offer ----

class OfferTest : public SkillScene {
protected:
    // Opens a choice through LevelUp and returns a copy of what it offers, so an earlier offer can
    // still be compared after the next call. Nothing is tapped in between, so repeated calls
    // redraw the choice and leave the skill levels as they were.
    std::vector<int32_t> Offer() {
        Panel().LevelUp();
        return Panel().offeredSkills;
    }
};

TEST_F(OfferTest, NoSkillTwiceInOneOfferAndEverySkillComesUp) {
    // A limit of -1 means no limit, so no skill can drop out of the draw however the levels stand.
    Panel().maxSkillLevels.fill(-1);
    std::set<int32_t> seen;
    // 300 offers of three make 900 picks, enough that a skill missing from the set points to the
    // draw and not to bad luck.
    for (int i = 0; i < 300; ++i) {
        std::vector<int32_t> offer = Offer();
        ASSERT_EQ(offer.size(), 3u);
        std::set<int32_t> distinct(offer.begin(), offer.end());
        ASSERT_EQ(distinct.size(), 3u) << "offer " << i;
        seen.insert(offer.begin(), offer.end());
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kSkillCount));
}

struct CapCase {
    const char* name;
    std::vector<Skill> open;  // skills below their limit; every other one is at (or past) its limit
};
void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class CappedSkills : public OfferTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(CappedSkills, AreOfferedOnlyWhenTooFewOthersRemain) {
    const CapCase c = GetParam();
    // The bool of the same name inside the next loop hides this set until that loop ends; the
    // checks further down compare against the set again.
    std::set<int32_t> open;
    for (Skill s : c.open) open.insert(Number(s));
    for (int32_t s = 0; s < kSkillCount; ++s) {
        const bool open = std::find(c.open.begin(), c.open.end(), static_cast<Skill>(s)) != c.open.end();
        // Open: no limit at a high level, or one below the limit; capped: at the limit or past it.
        Panel().maxSkillLevels[s] = open ? (s % 2 ? -1 : 5) : 3;
        // Both shapes of each state are mixed by parity. An open skill is at level 40 with no
        // limit when its number is odd and at 4 of 5 when even; a capped one is at 4 of 3 when odd
        // and at 3 of 3 when even. A draw that tested for equality with the limit, or took -1 for
        // a real limit, would fail here.
        Panel().currentSkillLevels[s] = open ? (s % 2 ? 40 : 4) : 3 + s % 2;
    }
    // Starts at a value that is never a right answer: AllCapped expects 0, so a count that was
    // left unwritten would still show.
    int32_t available = -1;
    std::array<int32_t, kSkillCount> list = Panel().DrawCandidates(available);
    EXPECT_EQ(available, static_cast<int32_t>(c.open.size()));
    std::vector<int32_t> sorted(list.begin(), list.end());
    std::sort(sorted.begin(), sorted.end());
    for (int32_t s = 0; s < kSkillCount; ++s) EXPECT_EQ(sorted[s], s) << "the list keeps every skill once";
    // The open skills fill the front of the list, in whatever order the draw gives them, and the
    // capped ones follow from index `available` on. Comparing as sets leaves the order free.
    EXPECT_EQ(std::set<int32_t>(list.begin(), list.begin() + available), open);

    for (int i = 0; i < 100; ++i) {
        std::vector<int32_t> offer = Offer();
        std::set<int32_t> distinct(offer.begin(), offer.end());
        ASSERT_EQ(distinct.size(), 3u);
        int openOffered = 0;
        for (int32_t s : offer) openOffered += open.count(s) ? 1 : 0;
        // Capped skills fill just the places the open ones cannot: TwoOpen gives two open skills
        // and one capped in each offer, AllCapped gives three capped ones, and the check above
        // keeps the three distinct in either case.
        EXPECT_EQ(openOffered, std::min<int>(3, static_cast<int>(c.open.size())));
    }
}

// Every skill but the last three.
std::vector<Skill> ManyOpen() {
    std::vector<Skill> open;
    for (int32_t s = 0; s < kSkillCount - 3; ++s) open.push_back(static_cast<Skill>(s));
    return open;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CappedSkills,
    ::testing::Values(CapCase{"ManyOpen", ManyOpen()},
                      CapCase{"FourOpen", {Skill::LifeUp, Skill::Concentration, Skill::FastSupply, Skill::Freeze}},
                      CapCase{"ExactlyThree", {Skill::ThreeCushion, Skill::ThirdParty, Skill::Freeze}},
                      CapCase{"TwoOpen", {Skill::SubWeapon, Skill::BigBang}},
                      CapCase{"AllCapped", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// No LevelUp comes before these calls, so both ways in, the shared handler and a button's own
// function, must leave the levels and the damage at their starting values.
TEST_F(OfferTest, ATapOnAButtonWithNoChoiceOpenDoesNothing) {
    Panel().SkillHandler(Skill::DamageUp);
    Panel().Skill07();
    EXPECT_EQ(Panel().Level(Skill::DamageUp), 0);
    EXPECT_EQ(Panel().Level(Skill::Critical), 0);
    EXPECT_FLOAT_EQ(Player::instance->currentDamage, 1.f);
}

// ---- what each skill does ----

struct EffectCase {
    const char* name;
    Skill skill;
    int times;
    // Called after the skills are chosen. The table is built when the tests are registered, before
    // a scene exists, so a case has to carry a function that looks the value up later and not the
    // value itself.
    std::function<double()> read;
    // Flags, counts and floats are all compared as double: a flag reads as 1 or 0, and the
    // tolerance in the test absorbs the rounding of float values such as 0.3.
    double want;
};
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << SkillOf(c.skill).name << " x" << c.times;
}

class SkillEffects : public SkillScene, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(SkillEffects, ChangeTheirTargets) {
    const EffectCase c = GetParam();
    Choose(c.skill, c.times);
    EXPECT_NEAR(c.read(), c.want, 1e-5);
    // Shows that the choices were really taken. The BigBang case depends on this, since it expects
    // the damage to stay at 1 and would otherwise pass if nothing had happened.
    EXPECT_EQ(Panel().Level(c.skill), c.times);
}

// These accessors look the singleton up at each call, so a lambda in the table reaches the scene
// of the test that is running. They may be called only once that scene is built, as they
// dereference the instance directly.
Player& P() { return *Player::instance; }
WeaponEffect& W() { return *WeaponEffect::instance; }
Planet& Pl() { return *Planet::instance; }
GameManager& G() { return *GameManager::instance; }
Subweapon& S() { return *Subweapon::instance; }

// The wanted values are totals after the given number of choices. Two damage-ups give 1.21, which
// is 1 x 1.1 x 1.1 and not 1 + 0.1 + 0.1. Life starts at 5 of 5, so two life-ups give a current
// life of 7. Counts that rise on some levels only are read on both sides of a step: the freeze
// count is 2, 3, 3 and 4 at levels one to four.
INSTANTIATE_TEST_SUITE_P(
    Table, SkillEffects,
    ::testing::Values(
        EffectCase{"LifeUpMax", Skill::LifeUp, 1, [] { return G().maxLife; }, 6},
        EffectCase{"LifeUpCurrent", Skill::LifeUp, 2, [] { return G().currentLife; }, 7},
        EffectCase{"DamageUp", Skill::DamageUp, 2, [] { return P().currentDamage; }, 1.21},
        EffectCase{"SubweaponMagnification", Skill::SubWeapon, 2, [] { return S().currentMagnification; }, 0.5},
        EffectCase{"SubweaponLevel", Skill::SubWeapon, 2, [] { return S().currentSubweaponLevel; }, 2},
        EffectCase{"ConcentrationOn", Skill::Concentration, 1, [] { return W().activeLengthDamage ? 1 : 0; }, 1},
        EffectCase{"ConcentrationFactor", Skill::Concentration, 2, [] { return W().currentLengthMagnification; }, 1.4},
        EffectCase{"ConcentrationConst", Skill::Concentration, 2, [] { return W().lengthConst; }, 0.4},
        EffectCase{"OverheatOn", Skill::Overheat, 1, [] { return W().activeOverheat ? 1 : 0; }, 1},
        EffectCase{"OverheatFactor", Skill::Overheat, 2, [] { return W().currentOverheatMagnification; }, 1.6},
        EffectCase{"CriticalChance", Skill::Critical, 2, [] { return P().currentCriticalChance; }, 0.3},
        EffectCase{"CriticalDamage", Skill::Critical, 2, [] { return P().currentCriticalDamage; }, 1.6},
        EffectCase{"BigBangLevelOnly", Skill::BigBang, 1, [] { return P().currentDamage; }, 1},
        EffectCase{"SupportAttackDelay", Skill::SupportAttack, 2, [] { return Pl().planetLaserDelay; }, 1.4},
        EffectCase{"CoreBreaker", Skill::CoreBreaker, 3, [] { return P().currentCoreBreakChance; }, 0.03},
        EffectCase{"ShockWave", Skill::ShockWave, 1, [] { return P().currentShockwaveChance; }, 0.1},
        EffectCase{"BlackholeDelay", Skill::BlackHole, 2, [] { return P().blackholeDelay; }, 7},
        EffectCase{"BlackholeCountAt2", Skill::BlackHole, 2, [] { return P().blackholeCount; }, 1},
        EffectCase{"BlackholeCountAt3", Skill::BlackHole, 3, [] { return P().blackholeCount; }, 2},
        EffectCase{"BlackholeCountAt5", Skill::BlackHole, 5, [] { return P().blackholeCount; }, 2},
        EffectCase{"ThreeCushion", Skill::ThreeCushion, 2, [] { return P().currentThreeCushionChance; }, 0.1},
        EffectCase{"ThirdPartyLevel", Skill::ThirdParty, 1, [] { return G().currentThirdPartyLevel; }, 1},
        EffectCase{"ThirdPartyShown", Skill::ThirdParty, 1, [] { return G().thirdParty->activeSelf() ? 1 : 0; }, 1},
        EffectCase{"FreezeCountAt1", Skill::Freeze, 1, [] { return Pl().freezeCount; }, 2},
        EffectCase{"FreezeCountAt2", Skill::Freeze, 2, [] { return Pl().freezeCount; }, 3},
        EffectCase{"FreezeCountAt3", Skill::Freeze, 3, [] { return Pl().freezeCount; }, 3},
        EffectCase{"FreezeCountAt4", Skill::Freeze, 4, [] { return Pl().freezeCount; }, 4},
        EffectCase{"FreezeDelay", Skill::Freeze, 3, [] { return Pl().freezeDelay; }, 6.5}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- every skill of the catalogue ----

// "sub-weapon" -> "SubWeapon".
std::string CaseName(Skill s) {
    // Googletest takes only letters, digits and underscores in a case name, so other characters
    // are dropped and the letter after them is raised. The casts matter because the character
    // functions are undefined for a negative char.
    std::string out;
    bool upper = true;
    for (const char* c = SkillOf(s).name; *c; ++c) {
        if (!std::isalnum(static_cast<unsigned char>(*c))) {
            upper = true;
            continue;
        }
        out += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
        upper = false;
    }
    return out;
}

// Runs while the tests are registered. The cases come from the catalogue itself, so a skill added
// there gets its own EverySkill case without a change here.
std::vector<Skill> AllSkills() {
    std::vector<Skill> all;
    for (const SkillEntry& e : Skills()) all.push_back(e.skill);
    return all;
}

// The banner's lines read as the one line of the table: a break stands for " | ".
std::string AsOneLine(std::string text) {
    // The loop ends because the replacement holds no line break of its own: "A\nB" becomes "A | B"
    // and the next search finds nothing.
    for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, " | ");
    return text;
}

// Canvas units a line of the pixel font takes: half its height per byte below 0x80, a full
// height per other character.
float LineWidth(const std::string& line, float fontSize) {
    // Counts half-height columns from UTF-8 bytes. A lead byte (0xC0 and up) adds two columns,
    // while continuation bytes (0x80 to 0xBF) add none, so a character counts once however many
    // bytes it has. "A" followed by one Korean syllable at font size 16 is 3 columns, or 24 units.
    float columns = 0;
    for (unsigned char b : line)
        if (b < 0x80) columns += 1;
        else if (b >= 0xC0) columns += 2;
    return columns * fontSize * 0.5f;
}

// Checks each line's width and then the height of them all against the text's own box, taking one
// font size per line with no spacing between. The checks are not fatal, so one run reports each
// line that is too long.
void ExpectLinesFit(const Text& text, const std::string& what) {
    const float width = text.rectTransform()->sizeDelta().x;
    size_t lines = 0;
    // With "<=" an empty text still counts as one line, and so does the empty line after a closing
    // break. For "ab\ncd" the starts are 0 and 3; the next would be 6, past the size of 5, so the
    // count ends at 2.
    for (size_t from = 0; from <= text.text.size(); ++lines) {
        size_t to = text.text.find('\n', from);
        if (to == std::string::npos) to = text.text.size();
        EXPECT_LE(LineWidth(text.text.substr(from, to - from), text.fontSize), width) << what << ": " << text.text;
        from = to + 1;
    }
    EXPECT_LE(static_cast<float>(lines) * text.fontSize, text.rectTransform()->sizeDelta().y) << what;
}

class EverySkill : public SkillScene, public ::testing::WithParamInterface<Skill> {};

// Offered alone, tapped, described and listed: a new skill's icon and texts are in place and its
// effect completes the choice.
TEST_P(EverySkill, IsOfferedTakenDescribedAndListed) {
    const Skill skill = GetParam();
    const SkillEntry& entry = SkillOf(skill);
    EXPECT_TRUE(SpriteCatalog::Has(entry.icon)) << entry.icon;
    EXPECT_EQ(Panel().skillInfoStrings[Index(skill)], std::string(entry.name) + " | " + entry.description);
    EXPECT_EQ(Panel().maxSkillLevels[Index(skill)], entry.maxLevel);
    for (int32_t s = 0; s < kSkillCount; ++s) {
        // The other skills are put at 1 of 1, which leaves the tested one as the single open
        // skill. Open skills come first in an offer, so it must land on button 0.
        if (s == Number(skill)) continue;
        Panel().maxSkillLevels[static_cast<size_t>(s)] = 1;
        Panel().currentSkillLevels[static_cast<size_t>(s)] = 1;
    }
    Panel().LevelUp();
    ASSERT_EQ(Panel().offeredSkills[0], Number(skill));
    EXPECT_EQ(Panel().skillButtonsImage[0]->sprite, entry.icon);
    // Invoked straight after LevelUp with no frame in between, so the choice has to accept a tap
    // before its blocks have slid in.
    Panel().skillButtons[0]->onClick.Invoke();
    EXPECT_EQ(Panel().Level(skill), 1);
    EXPECT_FALSE(Panel().onSkillSelect);
    const std::string localised = LocalizationSystem::GetLocalizedValue(entry.infoKey).text;
    EXPECT_FALSE(localised.empty()) << entry.infoKey;
    EXPECT_EQ(AsOneLine(Panel().skillInfoText->text), localised);
    // One icon, although the other skills stand at level 1 too: the test wrote those levels
    // directly, and a skill joins the list by being chosen.
    ASSERT_EQ(Panel().pausePanelSkillIcons.size(), 1u);
    EXPECT_EQ(Panel().pausePanelSkillIcons[0]->icon->sprite, entry.icon);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EverySkill, ::testing::ValuesIn(AllSkills()),
                         [](const auto& info) { return CaseName(info.param); });

class SkillTexts : public SkillScene, public ::testing::WithParamInterface<Language> {
protected:
    void TearDown() override {
        // The language is static and outlives the scene, so it is put back before the next test
        // reads a text.
        LocalizationSystem::language = Language::English;
        SkillScene::TearDown();
    }
};

// Each skill offered alone: its card names it and says what it does, each on one line that fits,
// and its banner shows the table's line, broken only between the name and the description, every
// line inside the box.
TEST_P(SkillTexts, ButtonsNameTheSkillAndTheBannerFits) {
    // Set after the fixture has built its scene, so the card and the banner must look their texts
    // up when they are shown, not when the panel is made.
    LocalizationSystem::language = GetParam();
    for (const SkillEntry& entry : Skills()) {
        SCOPED_TRACE(entry.name);
        for (int32_t s = 0; s < kSkillCount; ++s) {
            const bool alone = s == Number(entry.skill);
            // Written anew for each skill, because the loop goes through the whole catalogue in
            // one scene and the skill before was the open one. No skill is tapped here, so the
            // levels change only through these lines.
            Panel().maxSkillLevels[static_cast<size_t>(s)] = alone ? -1 : 1;
            Panel().currentSkillLevels[static_cast<size_t>(s)] = alone ? 0 : 1;
        }
        Panel().LevelUp();
        ASSERT_EQ(Panel().offeredSkills[0], Number(entry.skill));
        const std::string localised = LocalizationSystem::GetLocalizedValue(entry.infoKey).text;
        ASSERT_FALSE(localised.empty()) << entry.infoKey;
        const Text& name = *Panel().skillButtonsName[0];
        // The name is what stands before the first " | " of the table's line. Without a separator,
        // find returns npos and the whole line would be expected as the name.
        EXPECT_EQ(name.text, localised.substr(0, localised.find(" | ")));
        ExpectLinesFit(name, "button name");
        EXPECT_EQ(name.text.find('\n'), std::string::npos);
        // Under the name, what the skill does: the table's card line, one line that fits.
        const Text& effect = *Panel().skillButtonsEffect[0];
        const std::string card = "skill_card_" + std::to_string(Number(entry.skill));
        EXPECT_EQ(effect.text, LocalizationSystem::GetLocalizedValue(card).text) << card;
        EXPECT_FALSE(effect.text.empty()) << card;
        ExpectLinesFit(effect, "card line");
        EXPECT_EQ(effect.text.find('\n'), std::string::npos);
        // The factor 3 turns canvas units into pixels of that window: a font size of 6 gives 18
        // pixels and passes, 5 gives 15 and fails.
        EXPECT_GE(effect.fontSize * 3.f, 16.f) << "at least 16 pixels in a 540-wide window";
        // Starts the banner's sequence directly, without choosing the skill. No frame runs before
        // the checks, so the text has to be set before the sequence first waits.
        Panel().StartSequence(Panel().SkillInfo(Number(entry.skill)));
        EXPECT_EQ(AsOneLine(Panel().skillInfoText->text), localised);
        ExpectLinesFit(*Panel().skillInfoText, "banner");
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SkillTexts,
                         ::testing::Values(Language::English, Language::Japanese, Language::Korean),
                         [](const auto& info) { return std::string(LanguageName(info.param)); });

class SkillTest : public SkillScene {};

TEST_F(SkillTest, LifeRecoveryStopsAtTheMaximum) {
    // Life starts at 5, so this leaves 3. A recovery gives back up to three, and 3 + 3 is cut to
    // the maximum of 5.
    gm->Crashed(2);
    ASSERT_EQ(gm->currentLife, 3);
    Choose(Skill::LifeRecovery);
    EXPECT_EQ(gm->currentLife, 5) << "3 of 5: the third recovery does nothing";
    // Raises both the maximum and the current life to 6, so the next crash of 5 leaves 1. From
    // there the full recovery of three fits: 1 + 3 = 4.
    Choose(Skill::LifeUp);
    gm->Crashed(5);
    ASSERT_EQ(gm->currentLife, 1);
    ASSERT_EQ(gm->maxLife, 6);
    Choose(Skill::LifeRecovery);
    EXPECT_EQ(gm->currentLife, 4);
}

TEST_F(SkillTest, ExpansionWidensTheRingAfterItsFade) {
    Choose(Skill::Expansion);
    EXPECT_FLOAT_EQ(TouchControl::maxDistance, 96.f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(TouchControl::maxDistance, 112.f);
}

TEST_F(SkillTest, FastSupplyShortensTheBonusPeriod) {
    MapManager* map = nullptr;
    {
        // The scene under test has no map of its own, so one is added here. The scope closes
        // before the frame below runs, and the pointer is declared outside it because the delay is
        // read after the choice.
        Scene::BuildScope scope;
        map = &CreateObject("MapManager").Add<MapManager>();
    }
    Frames(1);
    Choose(Skill::FastSupply, 2);
    EXPECT_FLOAT_EQ(map->bonusItemDelay, 8.f);
}

TEST_F(SkillTest, SubweaponStagesComeAtLevelsOneThreeAndFive) {
    Subweapon& sub = *Subweapon::instance;
    struct Stage {
        int level;
        bool second;
        float firstY, firstGlow;
    };
    // Each row holds the level, whether the second pair shows, the first pair's height and its
    // glow scale. The second pair joins at level three; at level five the first pair moves out
    // from 48 to 97 and its glow doubles from 1.5 to 3.
    const Stage stages[] = {{1, false, 48, 1.5f}, {2, false, 48, 1.5f}, {3, true, 48, 1.5f},
                            {4, true, 48, 1.5f}, {5, true, 97, 3.f}};
    for (const Stage& s : stages) {
        // Each pass adds one level, so the rows must run from level one upwards without a gap.
        Choose(Skill::SubWeapon);
        Frames(2);
        SCOPED_TRACE(s.level);
        EXPECT_TRUE(sub.level1->activeSelf());
        EXPECT_EQ(sub.level2->activeSelf(), s.second);
        EXPECT_FLOAT_EQ(sub.level1tr[0]->transform().localPosition.y, s.firstY);
        EXPECT_FLOAT_EQ(sub.level1tr[1]->transform().localPosition.y, -s.firstY);
        EXPECT_FLOAT_EQ(sub.level1Effect->transform.localScale.x, s.firstGlow);
        EXPECT_EQ(sub.level1tr[0]->color, Color::White());
        if (s.second) {
            EXPECT_FLOAT_EQ(sub.level2tr[0]->transform().localPosition.x, 96.f);
            EXPECT_FLOAT_EQ(sub.level2tr[1]->transform().localPosition.x, -96.f);
            EXPECT_FLOAT_EQ(sub.level2Effect->transform.localScale.x, 3.f);
        }
    }
    // Time enough for a glow animation still running from an earlier stage to change the scale
    // again.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(sub.level1Effect->transform.localScale.x, 3.f) << "the narrow glow has stopped";
}

// The timers of support attack, black hole and freeze start before their delay is lowered: the first period is the
// one from before the choice.
TEST_F(SkillTest, SupportLaserFirstShotAfterTwoSecondsThenEvery1_7) {
    StillMeteorite({60, 0, 0});
    Choose(Skill::SupportAttack);
    // The checks close in on each shot from both sides. At 1.95 s there is none and at 2.05 s one,
    // so the first comes at about 2 s; at 3.65 s there is still one and at 3.75 s two, so the
    // second comes about 1.7 s later.
    Seconds(1.95);
    EXPECT_EQ(core.planet->laserShots, 0);
    Seconds(0.1);
    EXPECT_EQ(core.planet->laserShots, 1);
    Seconds(1.6);
    EXPECT_EQ(core.planet->laserShots, 1);
    Seconds(0.1);
    EXPECT_EQ(core.planet->laserShots, 2);
}

TEST_F(SkillTest, BlackHolesComeEightSecondsAfterTheChoice) {
    Choose(Skill::BlackHole);
    // The delay is already 7.5 here, yet the first black holes are looked for between 7.95 and
    // 8.05 s, since the period under way keeps its old length of 8.
    EXPECT_FLOAT_EQ(Player::instance->blackholeDelay, 7.5f);
    Seconds(7.95);
    EXPECT_EQ(ActiveCount<O_Blackhole>(), 0);
    Seconds(0.1);
    EXPECT_EQ(ActiveCount<O_Blackhole>(), 2);
}

TEST_F(SkillTest, ExperienceThatArrivesWithTheTapLevelsUpAtOnce) {
    Seconds(5.0);  // the HUD has slid in after the countdown
    gm->currentExp = gm->maxExp;
    Frames(2);
    ASSERT_EQ(gm->currentLevel, 2);
    ASSERT_TRUE(Panel().onSkillSelect);
    Seconds(1.4);  // slid in (each 0.02 s step takes two frames at 60 per second)
    ASSERT_FALSE(GameManager::onUpgrade);
    const int32_t skill = Panel().offeredSkills[0];
    const Vec3 gaugeHome{Panel().originalExpPosition, 0};
    // The finger goes down, then a kill fills the gauge in the frame the finger comes up.
    Vec2 at = Panel().skillButtons[0]->transform().position().xy();
    backend.Down(77, at.x, at.y);
    Frames(1);
    // Filling the gauge and lifting the finger before the same frame makes the tap and the
    // level-up meet in it. The tapped skill must be taken first and the new choice must then stay
    // open; in the other order the tap would fall on a redrawn offer.
    gm->currentExp = gm->maxExp;
    backend.Up(77, at.x, at.y);
    Frames(1);
    EXPECT_EQ(Panel().currentSkillLevels[skill], 1);
    EXPECT_EQ(gm->currentLevel, 3);
    EXPECT_EQ(Panel().levelUps, 2);
    EXPECT_TRUE(Panel().onSkillSelect) << "the next choice is open";
    EXPECT_TRUE(GameManager::onUpgrade);
    // The new choice slides in from the homes; nothing pulls the blocks past them meanwhile.
    Seconds(0.3);
    EXPECT_NEAR(Panel().expGauge->transform().position().y, gaugeHome.y, 1e-3);
    EXPECT_NEAR(Panel().skillButtonPanel->transform().position().y, Panel().originalSkillPosition.y, 1e-3);
}

TEST_F(SkillTest, PausePanelListsLearntSkillsInTheOrderFirstLearnt) {
    Choose(Skill::Concentration);
    Choose(Skill::DamageUp);
    // Choosing a learnt skill again raises the number on its icon and adds no second one, hence
    // two icons after three choices. Each icon shown is taken from the container, which is
    // therefore two short.
    Choose(Skill::Concentration);
    ASSERT_EQ(Panel().pausePanelSkillIcons.size(), 2u);
    EXPECT_EQ(Panel().containerSkillIcons.size(), static_cast<size_t>(kSkillCount - 2));
    SkillIcon* first = Panel().pausePanelSkillIcons[0];
    SkillIcon* second = Panel().pausePanelSkillIcons[1];
    EXPECT_EQ(first->icon->sprite, "skill_5");
    EXPECT_EQ(first->level->text, "2");
    EXPECT_EQ(second->icon->sprite, "skill_2");
    EXPECT_EQ(second->level->text, "1");
    EXPECT_EQ(Panel().pausePanelSkillIconsIndex[0], Number(Skill::Concentration));
    EXPECT_EQ(Panel().pausePanelSkillIconsIndex[1], Number(Skill::DamageUp));
    // -1 marks a place in the list that no skill has taken yet.
    EXPECT_EQ(Panel().pausePanelSkillIconsIndex[2], -1);
    for (SkillIcon* i : {first, second}) {
        EXPECT_EQ(i->object().transform.parent(), &Panel().skillIconContent->transform());
        EXPECT_TRUE(i->object().activeSelf());
    }
    EXPECT_LT(first->object().transform.position().x, second->object().transform.position().x);
    // The pause panel shows them.
    gm->PauseButton();
    Frames(1);
    EXPECT_TRUE(first->object().activeInHierarchy());
    gm->ResumeButton();
}

// ---- the slide, the tap and the banner, in both layouts ----

class ChoiceOnScreen : public test::EngineFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(ChoiceOnScreen, SlidesInTakesATapAndSlidesBack) {
    const bool inverted = GetParam();
    {
        Scene::BuildScope scope;
        CreateObject("Menu").Add<MainMenu>().settings.uiNegative = inverted;
    }
    test::BuildCoreScene();
    Frames(1);
    Seconds(5.0);  // the HUD has slid in after the countdown
    GameManager& gm = *GameManager::instance;
    LevelUpPanel& panel = *LevelUpPanel::instance;
    // The inverted layout covers the same distances the other way. Normally the gauge moves by -17
    // and the buttons by +51; inverted, by +17 and -51.
    const float m = inverted ? -1.f : 1.f;
    RectTransform* skills = gm.hud.skillsPanel;

    gm.currentExp = gm.maxExp;
    Frames(1);
    ASSERT_TRUE(panel.onSkillSelect);
    EXPECT_EQ(backend.recorder.Count("level_up"), 1);
    // Both homes are read while the blocks have yet to move, and the checks after the slide in and
    // the slide back are measured from them.
    const float g = panel.expGauge->transform().localPosition.y;
    const float b = panel.skillButtonPanel->transform().localPosition.y;
    EXPECT_NEAR(panel.skillButtonPanel->transform().position().y, panel.originalSkillPosition.y, 1e-3);
    const Vec2 hidden = panel.skillButtons[1]->transform().position().xy();
    EXPECT_FALSE(skills->worldRect().Contains(hidden)) << "the buttons wait outside their panel, clipped";
    for (Image* icon : panel.skillButtonsImage)
        EXPECT_EQ(icon->sprite.rfind("skill_", 0), 0u);
    EXPECT_EQ(panel.skillButtonsImage[1]->sprite, "skill_" + std::to_string(panel.offeredSkills[1]));

    Seconds(1.4);  // 0.611 s, then 18 steps of 0.02 s (two frames each at 60 per second)
    EXPECT_FALSE(GameManager::onUpgrade);
    EXPECT_NEAR(panel.expGauge->transform().localPosition.y, g - 17.f * m, 1e-3);
    EXPECT_NEAR(panel.skillButtonPanel->transform().localPosition.y, b + 51.f * m, 1e-3);
    EXPECT_TRUE(skills->worldRect().Contains(panel.skillButtons[1]->transform().position().xy()));

    const int32_t skill = panel.offeredSkills[1];
    Vec2 at = panel.skillButtons[1]->transform().position().xy();
    // Press and release go through the input in separate frames, so unlike the tests that invoke
    // onClick, this one also needs the button to be hit where it is drawn.
    backend.Down(5, at.x, at.y);
    Frames(1);
    backend.Up(5, at.x, at.y);
    Frames(1);
    EXPECT_EQ(panel.currentSkillLevels[skill], 1);
    EXPECT_FALSE(panel.onSkillSelect);
    EXPECT_EQ(backend.recorder.Count("skill_select"), 1);
    EXPECT_TRUE(panel.skillInfoImage->object().activeSelf());
    const std::string localised = LocalizationSystem::GetLocalizedValue("skill_" + std::to_string(skill)).text;
    EXPECT_FALSE(localised.empty());
    EXPECT_EQ(AsOneLine(panel.skillInfoText->text), localised);

    Seconds(0.8);
    EXPECT_NEAR(panel.expGauge->transform().localPosition.y, g, 1e-3);
    EXPECT_NEAR(panel.skillButtonPanel->transform().localPosition.y, b, 1e-3);
    // Together with the 0.8 s above, the banner has had 4.8 s since the tap to hide itself.
    Seconds(4.0);
    EXPECT_FALSE(panel.skillInfoImage->object().activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Layouts, ChoiceOnScreen, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Inverted" : "Normal"; });

TEST_F(OfferTest, ASecondLevelUpBeforeTheTapRedrawsTheChoice) {
    std::vector<int32_t> first = Offer();
    bool changed = false;
    // A redraw may repeat the first offer by chance, so up to 20 are tried and one that differs is
    // enough. The order counts too: the same three skills on other buttons are a change.
    for (int i = 0; i < 20 && !changed; ++i) changed = Offer() != first;
    EXPECT_TRUE(changed);
    // The buttons call what they now show.
    const int32_t shown = Panel().offeredSkills[2];
    // The skill is read from the last redraw, so a button still bound to an earlier offer would
    // raise another skill and leave this one at 0.
    Panel().skillButtons[2]->onClick.Invoke();
    EXPECT_EQ(Panel().currentSkillLevels[shown], 1);
}

}  // namespace
}  // namespace mw
