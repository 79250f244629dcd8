// The equipped weapon and effect on a game scene's weapon ends, beams and sub-weapon pieces: the
// empty-entry rules of the arrays, ids outside the tables, and the real game scene after the menu.
#include "game/presentation/PlayerImageManager.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "game/core/WeaponEffect.h"
#include "game/modes/tutorial/TutorialManager.h"
#include "game/meta/MainMenu.h"
#include "game/skills/Subweapon.h"
#include "game/skills/ThirdParty.h"
#include "../meta/MenuSceneFixture.h"
#include "support/EngineFixture.h"

namespace mw::test {
namespace {

// Checks which sprites PlayerImageManager puts on weapon ends, effect animators and sub-weapon
// pieces, first on hand-built objects and then in loaded game scenes. The hand-built objects start
// as "pixel", so that name after a frame means the manager left one alone. The table-driven test
// fills the manager's arrays through Make, runs one frame and compares names. The second test
// equips through the menu, loads a scene and reads the sprites from the scene's own objects.
class PlayerImageManagerTest : public EngineFixture {
protected:
    SpriteAnimator* Animator(const std::string& name) {
        Object& o = CreateObject(name);
        o.Add<SpriteRenderer>("pixel");
        return &o.Add<SpriteAnimator>("pixel");
    }
    SpriteRenderer* Piece(const std::string& name) { return &CreateObject(name).Add<SpriteRenderer>("pixel"); }

    // Three weapons, three effects; the manager runs its first frame with these ids.
    PlayerImageManager& Make(int32_t weapon, int32_t effect, std::vector<SpriteAnimator*> effects,
                             std::vector<SpriteRenderer*> pieces) {
        // The arrays and ids are filled in after Add, so they must all be set before the caller
        // runs a frame.
        PlayerImageManager& p = CreateObject("PlayerImageManager").Add<PlayerImageManager>();
        p.playerWeaponA = Animator("A");
        p.playerWeaponB = Animator("B");
        // Each name ends in its own index, so a shown sprite tells which entry was picked: id 1
        // gives "weapon_1".
        p.weaponImages = {"weapon_0", "weapon_1", "weapon_2"};
        p.effectImages = {"beam_0", "beam_1", "beam_2"};
        p.subweaponImages = {"subweapon_piece_0", "subweapon_piece_1", "subweapon_piece_2"};
        p.playerEffects = std::move(effects);
        p.playerSubweapons = std::move(pieces);
        p.currentWeaponID = weapon;
        p.currentEffectID = effect;
        return p;
    }
};

TEST_F(PlayerImageManagerTest, EmptyEntriesEndTheListsAndIdsOutsideTheTablesShowItemZero) {
    struct Case {
        const char* name;
        int32_t weapon, effect;
        std::vector<bool> effectSlots;  // false: an empty entry
        std::vector<bool> pieceSlots;
        std::string weaponShown, effectShown, pieceShown;
        // One expected flag per slot. These must be as long as effectSlots and pieceSlots, because
        // the checks index them with the same i.
        std::vector<bool> effectChanged, pieceChanged;
        bool logged;
    };
    // An empty entry ends its list rather than being skipped: with effect slots {false, true} the
    // second animator is filled but still expects "pixel". The two lists end independently, so
    // that case's piece still changes. Ids 57 and -3 both fall back to entry 0 and are logged,
    // while a real id 0 shows the same sprites without a log line.
    const std::vector<Case> cases = {
        {"third effect empty", 1, 2, {true, true, false}, {true, true}, "weapon_1", "beam_2", "subweapon_piece_1",
         {true, true, false}, {true, true}, false},
        {"first effect empty", 1, 2, {false, true}, {true}, "weapon_1", "", "subweapon_piece_1", {false, false}, {true}, false},
        {"no sub-weapon", 2, 1, {true}, {false, true}, "weapon_2", "beam_1", "", {true}, {false, false}, false},
        {"ids 0", 0, 0, {true}, {true}, "weapon_0", "beam_0", "subweapon_piece_0", {true}, {true}, false},
        {"ids outside", 57, -3, {true}, {true}, "weapon_0", "beam_0", "subweapon_piece_0", {true}, {true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::ResetAll();
        std::vector<SpriteAnimator*> effects, effectAnimators;
        for (size_t i = 0; i < c.effectSlots.size(); ++i) {
            SpriteAnimator* a = Animator("Beam" + std::to_string(i));
            effectAnimators.push_back(a);
            // The animator is created even for an empty slot and remembered in effectAnimators, so
            // both lists keep the same indices and the checks can visit every slot without meeting
            // a null.
            effects.push_back(c.effectSlots[i] ? a : nullptr);
        }
        std::vector<SpriteRenderer*> pieces, pieceRenderers;
        for (size_t i = 0; i < c.pieceSlots.size(); ++i) {
            SpriteRenderer* r = Piece("Piece" + std::to_string(i));
            pieceRenderers.push_back(r);
            pieces.push_back(c.pieceSlots[i] ? r : nullptr);
        }
        PlayerImageManager& p = Make(c.weapon, c.effect, effects, pieces);
        // Capturing starts before the frame in which the ids are applied, so a line about an id
        // outside the table is caught.
        LogCapture log;
        Frames(1);
        EXPECT_EQ(p.playerWeaponA->sprite, c.weaponShown);
        EXPECT_EQ(p.playerWeaponB->sprite, c.weaponShown);
        for (size_t i = 0; i < effectAnimators.size(); ++i)
            EXPECT_EQ(effectAnimators[i]->sprite, c.effectChanged[i] ? c.effectShown : "pixel") << "effect " << i;
        for (size_t i = 0; i < pieceRenderers.size(); ++i)
            EXPECT_EQ(pieceRenderers[i]->sprite, c.pieceChanged[i] ? c.pieceShown : "pixel") << "piece " << i;
        // Compared both ways: valid ids must also leave this message out of the log.
        EXPECT_EQ(log.Contains("is not in the image table"), c.logged);
    }
}

class PlayerImageInGameTest : public MenuSceneFixture {};

TEST_F(PlayerImageInGameTest, TheNextGameWearsWhatTheMenuEquipped) {
    for (int sceneIndex : {1, 3}) {  // the original mode and the tutorial
        SCOPED_TRACE("scene " + std::to_string(sceneIndex));
        MainMenu& m = OpenMenu();
        // Both items are marked as held before they are equipped. In the calls below, true goes
        // with weapon 5 and false with effect 10.
        m.progress.holdWeapons[5] = m.progress.holdEffects[10] = true;
        m.ButtonChange(true, 5);
        m.ButtonChange(false, 10);
        SceneManager::LoadNow(sceneIndex);
        Frames(2);
        ASSERT_NE(WeaponEffect::instance, nullptr);
        WeaponEffect& beam = *WeaponEffect::instance;
        for (Object* end : {beam.weaponA, beam.weaponB}) EXPECT_EQ(end->Get<SpriteAnimator>()->sprite, "weapon_5");
        EXPECT_EQ(beam.object().Get<SpriteAnimator>()->sprite, "beam_10");
        // Either instance may carry the scene's fields, so the tutorial's serves when
        // GameManager::instance is null.
        GameManager* gm = GameManager::instance ? GameManager::instance : TutorialManager::instance;
        ASSERT_NE(gm, nullptr);
        Object* thirdParty = gm->thirdParty;
        Object* subweapon = gm->subweapon;
        for (Object* laser : thirdParty->Get<ThirdParty>()->lasers)
            EXPECT_EQ(laser->Get<SpriteAnimator>()->sprite, "beam_10");
        Subweapon& sub = *subweapon->Get<Subweapon>();
        // The pieces follow the weapon's id, 5, while the lasers above follow the effect's, 10.
        // Using two different ids exposes a mix-up between them.
        for (SpriteRenderer* r : sub.level1tr) EXPECT_EQ(r->sprite, "subweapon_piece_5");
        for (SpriteRenderer* r : sub.level2tr) EXPECT_EQ(r->sprite, "subweapon_piece_5");
    }
}

}  // namespace
}  // namespace mw::test
