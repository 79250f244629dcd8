/*
 * Makes the templates that pools copy their objects from, and fills a game scene with those pools.
 * A template is a closure that takes a parent, builds one complete object under it (picture,
 * trigger, body, behaviour) and returns it; AddPool hands such a closure to a pool component on an
 * object of its own. AddGamePools is the way in: it first switches off the layer pairs that must
 * not touch, then adds the meteorite pools of the chosen mode, partly through the compile-time
 * table kKindPools, and after them the bonuses, the laser, effects, texts, life icons and skill
 * objects. Nothing is spawned here; the pools hold the recipes.
 */
#include "scenes/game/EnemyTemplates.h"

#include <array>
#include <string>
#include <type_traits>

#include "engine/Object.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/common/BuildHelpers.h"
#include "game/enemies/Damageorite.h"
#include "game/enemies/DirectMeteorite.h"
#include "game/enemies/ExoticLaser.h"
#include "game/enemies/MeteoriteKinds.h"
#include "game/enemies/HighHomingMeteorite.h"
#include "game/enemies/HomingMeteorite.h"
#include "game/enemies/Lifeorite.h"
#include "game/enemies/pools/O_BigBangEffect.h"
#include "game/enemies/pools/O_Blackhole.h"
#include "game/enemies/pools/O_BlackholeBubble.h"
#include "game/enemies/pools/O_BonusItemEffect.h"
#include "game/enemies/pools/O_CoinGetText.h"
#include "game/enemies/pools/O_CoreBreakEffect.h"
#include "game/enemies/pools/O_CriticalEffect.h"
#include "game/enemies/pools/O_DamageBonusText.h"
#include "game/enemies/pools/O_Damageorite.h"
#include "game/enemies/pools/O_DirectMeteorite.h"
#include "game/enemies/pools/O_ExoticLaser.h"
#include "game/enemies/pools/O_ExplosionEffect.h"
#include "game/enemies/pools/O_Fragment.h"
#include "game/enemies/pools/O_FreezeEffect.h"
#include "game/enemies/pools/O_GetItemEffect.h"
#include "game/enemies/pools/O_GiantMeteorite.h"
#include "game/enemies/pools/O_HighHomingMeteorite.h"
#include "game/enemies/pools/O_HitEffect.h"
#include "game/enemies/pools/O_HomingMeteorite.h"
#include "game/enemies/pools/O_IceFragment.h"
#include "game/enemies/pools/O_ItemFragment.h"
#include "game/enemies/pools/O_JewelGetText.h"
#include "game/enemies/pools/O_Life.h"
#include "game/enemies/pools/O_LifeBonusText.h"
#include "game/enemies/pools/O_LifeDestroyEffect.h"
#include "game/enemies/pools/O_Lifeorite.h"
#include "game/enemies/pools/O_MiddleMeteorite.h"
#include "game/enemies/pools/O_SpdDirectMeteorite.h"
#include "game/enemies/pools/O_SpdGiantMeteorite.h"
#include "game/enemies/pools/O_SpdHighHomingMeteorite.h"
#include "game/enemies/pools/O_SpdHomingMeteorite.h"
#include "game/enemies/pools/O_SpdLifeorite.h"
#include "game/enemies/pools/O_SpdMiddleMeteorite.h"
#include "game/enemies/pools/O_ShockwaveEffect.h"
#include "game/enemies/pools/O_ThreeCushion.h"
#include "game/enemies/pools/O_VoidLife.h"
#include "game/enemies/pools/O_threeCushionHitEffect.h"
#include "game/modes/tutorial/O_TutorialDirectMeteorite.h"
#include "game/presentation/CoinGetText.h"
#include "game/presentation/EffectDestroyer.h"
#include "scenes/game/SkillTemplates.h"

namespace mw::EnemyTemplates {

namespace {
using build::Sprite;
using build::Looping;

// Sorting orders, a higher one being drawn in front. The steps between them are used: a homing
// trail takes 9, just under its meteorite, the bar's fill takes 13 over its plate at 12, and the
// laser's block spark takes 21 over the beam at 20.
constexpr int kMeteoriteOrder = 10;
constexpr int kBarOrder = 12;
constexpr int kEffectOrder = 20;
constexpr int kTextOrder = 30;
constexpr float kBarGap = 4.f;  // world units between a meteorite's edge and its bar

// Gravity is off, so a falling course has to come from the behaviour that drives the body and not
// from the physics step.
Rigidbody2D& Body(Object& o) {
    auto& rb = o.Add<Rigidbody2D>();
    rb.bodyType = RigidbodyType2D::Dynamic;
    rb.gravityScale = 0;
    return rb;
}

// The bar above a meteorite, drawn by its renderer: a back plate and a fill scaled from its left
// end. A turning meteorite keeps its bar level.
void HpBar(Meteorite& m, float radius, bool level) {
    // The bar's height follows the trigger radius: a small meteorite (6) has it 10 units above its
    // centre, a giant (16) has it 20 units above.
    const Vec3 back{0, radius + kBarGap, -1};
    // Taken before the parts are pushed, so the index names the back plate and the fill is the
    // part right after it. Pushing the two in the other order, or another part between them, would
    // break that pairing.
    m.hpBarPart = static_cast<int>(m.sr->parts.size());
    m.sr->parts.push_back({"hpbar_back", kBarOrder, back, {1, 1}, false, level});
    m.sr->parts.push_back({"hpbar_fill", kBarOrder + 1, back + Vec3{-7, 0, -0.1f}, {1, 1}, false, level});
}

// The common part of the straight and homing meteorites. The kind must have `sr` and `rb` fields;
// they are wired to the renderer and body made here, which is why the behaviour is added after
// them. The bar is left to the caller, as not all kinds have one.
template <class Kind>
Kind& MeteoriteBody(Object& o, const std::string& sprite, float radius) {
    // The tag and the layer do different work: the layer decides the collision pairs set in
    // AddGamePools and what the laser's ray can see, while the tag lets other code recognise a
    // meteorite by name.
    o.tag = "Meteorite";
    o.layer = kMeteoriteLayer;
    auto& sr = Sprite(o, sprite, kMeteoriteOrder);
    o.Add<CircleCollider2D>(radius);
    auto& rb = Body(o);
    auto& m = o.Add<Kind>();
    m.sr = &sr;
    m.rb = &rb;
    return m;
}

// Only the original mode's meteorites carry a hit-point bar.
template <class Kind>
void BarIfAny(Kind& m, float radius, bool level) {
    // Decided at compile time from the base class. For a kind not derived from Meteorite the call
    // is dropped altogether, so that kind needs none of the bar's fields.
    if constexpr (std::is_base_of_v<Meteorite, Kind>) HpBar(m, radius, level);
}

// Recipe for a meteorite with nothing but a body and perhaps a bar. The name and sprite are copied
// into strings that the closure owns, because it runs later, once for every copy made, and must
// not depend on the caller's pointers.
template <class Kind>
Template Straight(const char* name, const char* sprite, float radius) {
    std::string n = name, s = sprite;
    return [n, s, radius](Object* parent) -> Object& {
        Object& o = CreateObject(n, parent);
        auto& m = MeteoriteBody<Kind>(o, s, radius);
        BarIfAny(m, radius, false);
        return o;
    };
}

// Homing kinds come in the small size only, so radius and body picture are fixed and just the
// trail's sprite varies. The bar is asked to stay level because the body turns toward its target.
template <class Kind>
Template Homing(const char* name, const char* trail, bool sweep) {
    std::string n = name, t = trail;
    return [n, t, sweep](Object* parent) -> Object& {
        Object& o = CreateObject(n, parent);
        auto& m = MeteoriteBody<Kind>(o, "meteorite_s_0", kSmallRadius);
        // Strong homing meteorites get fast enough to step over a thin beam.
        if (sweep) m.rb->sweep = true;
        // A child of the meteorite, so it turns with it. It starts at the lower edge, 6 units
        // below the centre, is turned half round, and is drawn one order below the body so that
        // the body covers the joint.
        Object& tail = CreateObject("Trail", &o);
        tail.transform.localPosition = {0, -kSmallRadius, 0.1f};
        tail.transform.localRotation = 180;
        Sprite(tail, t, kMeteoriteOrder - 1);
        Looping(tail, t);
        BarIfAny(m, kSmallRadius, true);
        return o;
    };
}

// Recipe for the bonus objects. They differ from meteorites in having no "Meteorite" tag, a layer
// of their own and no bar, and only the body is wired into the behaviour. The picture loops for as
// long as the object is active.
template <class Kind>
Template Bonus(const char* name, const char* sprite) {
    std::string n = name, s = sprite;
    return [n, s](Object* parent) -> Object& {
        Object& o = CreateObject(n, parent);
        o.layer = kBonusLayer;
        Sprite(o, s, kMeteoriteOrder);
        Looping(o, s);
        o.Add<CircleCollider2D>(kBonusRadius);
        auto& rb = Body(o);
        auto& b = o.Add<Kind>();
        b.rb = &rb;
        return o;
    };
}

// Seconds a one-shot animation of the sprite runs at its catalogue rate.
float AnimationSeconds(const std::string& sprite) {
    // Frames divided by rate: 12 frames at 24 a second give 0.5 s. A sprite without a rate would
    // mean a division by zero, so it gets a fixed half second instead.
    const SpriteInfo& info = SpriteCatalog::Get(sprite);
    return info.fps > 0 ? static_cast<float>(info.frames) / info.fps : 0.5f;
}

// Creates the pool's own object under `parent` and fills in its settings. The copies go under
// `copiesParent` when one is given, otherwise under the pool's own object, which keeps them
// grouped by kind. The settings are assigned after Add returns, so a pool's constructor cannot
// rely on them.
template <class Pool>
Pool& AddPool(Object& parent, const char* name, Template t, Object* copiesParent, bool willGrow) {
    Object& o = CreateObject(name, &parent);
    auto& pool = o.Add<Pool>();
    pool.pooledObject = std::move(t);
    pool.parentTransform = &(copiesParent ? *copiesParent : o).transform;
    pool.willGrow = willGrow;
    return pool;
}

}  // namespace

// Built by taking layers away from the full set, so a layer added to the game later will stop the
// ray until its bit is listed here too.
uint32_t DefaultLaserAttackMask() {
    return Physics2D::kAllLayers & ~(Physics2D::LayerBit(kMeteoriteLayer) | Physics2D::LayerBit(kBonusLayer) |
                                     Physics2D::LayerBit(kEffectLayer) | Physics2D::LayerBit(kLaserLayer) |
                                     Physics2D::LayerBit(kWeaponEndLayer));
}

// The straight meteorites share one behaviour and differ only in picture and trigger radius: 6 for
// small, 10 for middle, 16 for giant. The size has no class of its own.
Template SmallMeteorite() { return Straight<DirectMeteorite>("DirectMeteorite", "meteorite_s_0", kSmallRadius); }
Template TutorialSmallMeteorite() {
    // Same look and trigger as the ordinary small meteorite; only the behaviour type is exchanged.
    return Straight<TutorialDirectMeteorite>("TutorialDirectMeteorite", "meteorite_s_0", kSmallRadius);
}
Template MiddleMeteorite() { return Straight<DirectMeteorite>("MiddleMeteorite", "meteorite_m_0", kMiddleRadius); }
Template GiantMeteorite() { return Straight<DirectMeteorite>("GiantMeteorite", "meteorite_l_0", kGiantRadius); }
Template HomingMeteoriteTemplate() { return Homing<HomingMeteorite>("HomingMeteorite", "homing_trail", false); }
// Differs from the plain homing kind in its behaviour, its trail and the `true` that turns on the
// body's sweep.
Template HighHomingMeteoriteTemplate() {
    return Homing<HighHomingMeteorite>("HighHomingMeteorite", "strong_homing_trail", true);
}
// The speed mode's kinds wear the original pictures.
using SpeedStraight = SpeedDirectMeteorite;
// These go through the same recipes as the original kinds. Whether a bar appears is not chosen in
// these calls but follows from the behaviour's base class in BarIfAny.
Template SpeedSmallMeteorite() { return Straight<SpeedStraight>("SpdDirectMeteorite", "meteorite_s_0", kSmallRadius); }
Template SpeedMiddleMeteorite() { return Straight<SpeedStraight>("SpdMiddleMeteorite", "meteorite_m_0", kMiddleRadius); }
Template SpeedGiantMeteorite() { return Straight<SpeedStraight>("SpdGiantMeteorite", "meteorite_l_0", kGiantRadius); }
Template SpeedHomingMeteoriteTemplate() { return Homing<SpeedHomingMeteorite>("SpdHomingMeteorite", "homing_trail", false); }
Template SpeedHighHomingMeteoriteTemplate() {
    return Homing<SpeedHighHomingMeteorite>("SpdHighHomingMeteorite", "strong_homing_trail", true);
}
Template SpeedLifeoriteTemplate() { return Bonus<SpeedLifeorite>("SpdLifeorite", "lifeorite"); }

Template DamageoriteTemplate() { return Bonus<Damageorite>("Damageorite", "damageorite"); }
Template LifeoriteTemplate() { return Bonus<Lifeorite>("Lifeorite", "lifeorite"); }

// The mask is captured by value, so all lasers made from one template look for the same layers,
// whatever happens to the options afterwards.
Template ExoticLaserTemplate(uint32_t attackLayer) {
    return [attackLayer](Object* parent) -> Object& {
        Object& o = CreateObject("ExoticLaser", parent);
        o.layer = kLaserLayer;
        auto& laser = o.Add<ExoticLaser>();
        laser.attackLayer = attackLayer;

        // The picture starts at the laser and runs along its x axis; the inner scale makes an x
        // scale of length × widthCorrection exactly `length` units long.
        Object& beam = CreateObject("Beam", &o);
        // The stretching is split over two objects: the laser's script scales the outer Beam,
        // while the inner Picture keeps its fixed correction. On a single object the script's
        // scale would overwrite the correction.
        Object& picture = CreateObject("Picture", &beam);
        const float pictureWidth = static_cast<float>(SpriteCatalog::Get("exotic_laser").width);
        // For a picture w wide, a wanted length L and the correction c, the outer scale is L × c
        // and the inner one 1 / (c × w), so the drawn width is w × L × c / (c × w) = L. The width
        // is read from the catalogue, so a new picture needs no change here.
        picture.transform.localScale = {1.f / (ExoticLaser::widthCorrection * pictureWidth), 1, 1};
        Sprite(picture, "exotic_laser", kEffectOrder);
        Looping(picture, "exotic_laser");
        // Built switched off, like the spark below, while the warning sign is left active.
        beam.SetActive(false);
        laser.effectTransform = &beam.transform;

        // Two nested objects again, with the picture on the inner one; the laser gets both
        // transforms, so it can change the sign and its axis independently.
        Object& sign = CreateObject("WarningSign", &o);
        Object& axis = CreateObject("WarningSignAxis", &sign);
        Sprite(axis, "laser_warning", kEffectOrder);
        Looping(axis, "laser_warning");
        laser.warningSign = &sign.transform;
        laser.warningSignAxis = &axis.transform;

        // One order above the beam, so the spark stays visible where the beam is stopped.
        Object& spark = CreateObject("BlockSpark", &o);
        Sprite(spark, "laser_block_spark", kEffectOrder + 1);
        Looping(spark, "laser_block_spark");
        spark.SetActive(false);
        laser.hitEffect = &spark;
        return o;
    };
}

// Recipe for a world effect that plays once. A null tag is turned into an empty string first,
// since a std::string must not be made from a null pointer; empty then means "picture only".
Template Effect(const char* name, const char* sprite, const char* tag, float radius) {
    std::string n = name, s = sprite, t = tag ? tag : "";
    return [n, s, t, radius](Object* parent) -> Object& {
        Object& o = CreateObject(n, parent);
        Sprite(o, s, kEffectOrder);
        auto& anim = o.Add<SpriteAnimator>(s);
        anim.loop = SpriteAnimator::LoopMode::Once;
        // The delay equals one full run of the animation, so the effect goes away as its last
        // frame ends. Changing the loop mode or the rate without the delay would cut the effect
        // short or leave it standing.
        o.Add<EffectDestroyer>().delay = AnimationSeconds(s);
        // The tag is the switch for the whole hurting part: without one the object keeps its
        // default layer and gets no trigger, even if a radius was passed.
        if (!t.empty()) {
            o.tag = t;
            o.layer = kEffectLayer;
            if (radius > 0) o.Add<CircleCollider2D>(radius);
        }
        return o;
    };
}

// The HUD counterpart of Effect: a rect with an Image in place of a world renderer, sized one HUD
// unit per sprite pixel, and without tag or trigger.
Template HudEffect(const char* name, const char* sprite) {
    std::string n = name, s = sprite;
    return [n, s](Object* parent) -> Object& {
        RectTransform& rect = RectTransform::Create(n, parent);
        const SpriteInfo& info = SpriteCatalog::Get(s);
        rect.SetSizeDelta({static_cast<float>(info.width), static_cast<float>(info.height)});
        auto& image = rect.object().Add<Image>();
        image.sprite = s;
        // Lets touches pass through the effect to whatever lies beneath it on the HUD.
        image.raycastTarget = false;
        auto& anim = rect.object().Add<SpriteAnimator>(s);
        anim.loop = SpriteAnimator::LoopMode::Once;
        rect.object().Add<EffectDestroyer>().delay = AnimationSeconds(s);
        return rect.object();
    };
}

// CoinGetText serves as the behaviour of all the floating texts, not just the coin's; the pools
// tell them apart by sprite.
Template FloatingText(const char* name, const char* sprite) {
    std::string n = name, s = sprite;
    return [n, s](Object* parent) -> Object& {
        Object& o = CreateObject(n, parent);
        Sprite(o, s, kTextOrder);
        // A looping animation is added only where there is something to animate; a picture of one
        // frame stays a plain sprite.
        if (SpriteCatalog::Get(s).frames > 1) Looping(o, s);
        o.Add<CoinGetText>();
        return o;
    };
}

// Sized like HudEffect but with no animation and no timed removal: an icon stays until something
// else takes it away.
Template LifeIcon(const char* name, const char* sprite) {
    std::string n = name, s = sprite;
    return [n, s](Object* parent) -> Object& {
        RectTransform& rect = RectTransform::Create(n, parent);
        const SpriteInfo& info = SpriteCatalog::Get(s);
        rect.SetSizeDelta({static_cast<float>(info.width), static_cast<float>(info.height)});
        rect.object().Add<Image>().sprite = s;
        return rect.object();
    };
}

namespace {
// Each meteorite kind's pool in the original and the speed mode, in the registry's order.
struct KindPools {
    // Must equal the entry's place in kKindPools, which EveryKindHasItsPools checks at compile
    // time.
    MeteoriteKind kind;
    // Plain function pointers, so the lambdas in the table cannot capture anything; the parent and
    // the growth setting reach them as arguments. This is also what lets the table be constexpr.
    void (*original)(Object& parent, bool grow);
    void (*speed)(Object& parent, bool grow);
};
// A new kind needs one entry here, at its place in the enum, with a pool for both modes. The null
// passed in these calls leaves the copies under their own pool's object.
constexpr std::array kKindPools{
    KindPools{MeteoriteKind::Small,
              [](Object& p, bool g) { AddPool<O_DirectMeteorite>(p, "O_DirectMeteorite", SmallMeteorite(), nullptr, g); },
              [](Object& p, bool g) {
                  AddPool<O_SpdDirectMeteorite>(p, "O_SpdDirectMeteorite", SpeedSmallMeteorite(), nullptr, g);
              }},
    KindPools{MeteoriteKind::Middle,
              [](Object& p, bool g) { AddPool<O_MiddleMeteorite>(p, "O_MiddleMeteorite", MiddleMeteorite(), nullptr, g); },
              [](Object& p, bool g) {
                  AddPool<O_SpdMiddleMeteorite>(p, "O_SpdMiddleMeteorite", SpeedMiddleMeteorite(), nullptr, g);
              }},
    KindPools{MeteoriteKind::Giant,
              [](Object& p, bool g) { AddPool<O_GiantMeteorite>(p, "O_GiantMeteorite", GiantMeteorite(), nullptr, g); },
              [](Object& p, bool g) {
                  AddPool<O_SpdGiantMeteorite>(p, "O_SpdGiantMeteorite", SpeedGiantMeteorite(), nullptr, g);
              }},
    KindPools{MeteoriteKind::Homing,
              [](Object& p, bool g) {
                  AddPool<O_HomingMeteorite>(p, "O_HomingMeteorite", HomingMeteoriteTemplate(), nullptr, g);
              },
              [](Object& p, bool g) {
                  AddPool<O_SpdHomingMeteorite>(p, "O_SpdHomingMeteorite", SpeedHomingMeteoriteTemplate(), nullptr, g);
              }},
    KindPools{MeteoriteKind::StrongHoming,
              [](Object& p, bool g) {
                  AddPool<O_HighHomingMeteorite>(p, "O_HighHomingMeteorite", HighHomingMeteoriteTemplate(), nullptr, g);
              },
              [](Object& p, bool g) {
                  AddPool<O_SpdHighHomingMeteorite>(p, "O_SpdHighHomingMeteorite", SpeedHighHomingMeteoriteTemplate(),
                                                    nullptr, g);
              }},
};

// The count is compared first, then each entry's kind with its index. If Middle and Giant changed
// places, index 1 would hold the kind numbered 2 and the build would stop at the assertion below.
constexpr bool EveryKindHasItsPools() {
    if (kKindPools.size() != kMeteoriteKindCount) return false;
    for (size_t i = 0; i < kKindPools.size(); ++i)
        if (static_cast<size_t>(kKindPools[i].kind) != i) return false;
    return true;
}
static_assert(EveryKindHasItsPools(), "every meteorite kind has its pools, in the registry's order");
}  // namespace

void AddGamePools(Object& parent, const PoolOptions& options) {
    // Meteorites and bonuses neither touch their own sort nor each other. The effect and
    // weapon-end layers are not switched off here, so their triggers can still meet meteorites.
    Physics2D::IgnoreLayerCollision(kMeteoriteLayer, kMeteoriteLayer);
    Physics2D::IgnoreLayerCollision(kMeteoriteLayer, kBonusLayer);
    Physics2D::IgnoreLayerCollision(kBonusLayer, kBonusLayer);
    const bool grow = options.willGrow;

    // The speed mode is tested first and wins if both flags are set. The tutorial gets a single
    // straight kind and skips the table, so no pool for the other meteorite kinds exists in its
    // scene.
    if (options.speedMode) {
        for (const KindPools& k : kKindPools) k.speed(parent, grow);
        AddPool<O_SpdLifeorite>(parent, "O_SpdLifeorite", SpeedLifeoriteTemplate(), nullptr, grow);
    } else if (options.tutorial) {
        AddPool<O_TutorialDirectMeteorite>(parent, "O_TutorialDirectMeteorite", TutorialSmallMeteorite(), nullptr, grow);
    } else {
        for (const KindPools& k : kKindPools) k.original(parent, grow);
    }
    // The tutorial takes this branch as well, so it has both bonus pools although its meteorites
    // differ.
    if (!options.speedMode) {  // the speed mode has its own life bonus and no damage bonus
        AddPool<O_Damageorite>(parent, "O_Damageorite", DamageoriteTemplate(), nullptr, grow);
        AddPool<O_Lifeorite>(parent, "O_Lifeorite", LifeoriteTemplate(), nullptr, grow);
    }
    // Added in every mode, with the mask taken from the options.
    AddPool<O_ExoticLaser>(parent, "O_ExoticLaser", ExoticLaserTemplate(options.laserAttackMask), nullptr, grow);

    AddPool<O_HitEffect>(parent, "O_HitEffect", Effect("HitEffect", "hit_spark"), nullptr, grow);
    AddPool<O_CriticalEffect>(parent, "O_CriticalEffect", Effect("CriticalEffect", "critical_effect"), nullptr, grow);
    AddPool<O_CoreBreakEffect>(parent, "O_CoreBreakEffect", Effect("CoreBreakEffect", "core_break"), nullptr, grow);
    AddPool<O_ExplosionEffect>(parent, "O_ExplosionEffect", Effect("ExplosionEffect", "explosion"), nullptr, grow);
    // The big bang and the shockwave are the only effects here given a tag and a radius (32 and
    // 24), so only these two get a trigger; the other calls to Effect make pictures alone.
    AddPool<O_BigBangEffect>(parent, "O_BigBangEffect", Effect("BigBangEffect", "big_bang", "BigBang", kBigBangRadius),
                             nullptr, grow);
    AddPool<O_ShockwaveEffect>(parent, "O_ShockwaveEffect",
                               Effect("ShockwaveEffect", "shockwave", "Shockwave", kShockwaveRadius), nullptr, grow);
    AddPool<O_Fragment>(parent, "O_Fragment", Effect("Fragment", "fragments"), nullptr, grow);
    AddPool<O_BonusItemEffect>(parent, "O_BonusItemEffect", Effect("BonusItemEffect", "bonus_sparkle"), nullptr, grow);
    AddPool<O_ItemFragment>(parent, "O_ItemFragment", Effect("ItemFragment", "item_fragment"), nullptr, grow);
    AddPool<O_GetItemEffect>(parent, "O_GetItemEffect", Effect("GetItemEffect", "get_item"), nullptr, grow);
    AddPool<O_threeCushionHitEffect>(parent, "O_threeCushionHitEffect",
                                     Effect("ThreeCushionHitEffect", "three_cushion_hit"), nullptr, grow);
    // The life-lost effect plays on the HUD over the icon that goes, so it lives with the icons.
    AddPool<O_LifeDestroyEffect>(parent, "O_LifeDestroyEffect", HudEffect("LifeDestroyEffect", "life_destroy"),
                                 options.lifeParent, grow);
    AddPool<O_IceFragment>(parent, "O_IceFragment", Effect("IceFragment", "ice_fragment"), nullptr, grow);

    AddPool<O_CoinGetText>(parent, "O_CoinGetText", FloatingText("CoinGetText", "coin_spin"), nullptr, grow);
    AddPool<O_JewelGetText>(parent, "O_JewelGetText", FloatingText("JewelGetText", "jewel_shine"), nullptr, grow);
    // The bonus texts reuse existing pictures, a skill's icon and the life icon. Whether they move
    // frame by frame depends on the catalogue, as FloatingText checks.
    AddPool<O_DamageBonusText>(parent, "O_DamageBonusText", FloatingText("DamageBonusText", "skill_2"), nullptr, grow);
    AddPool<O_LifeBonusText>(parent, "O_LifeBonusText", FloatingText("LifeBonusText", "life_icon"), nullptr, grow);

    // Full and empty icons share one parent, the HUD's life row when the options name it. With no
    // parent given, each sort stays under its own pool's object.
    AddPool<O_Life>(parent, "O_Life", LifeIcon("Life", "life_icon"), options.lifeParent, grow);
    AddPool<O_VoidLife>(parent, "O_VoidLife", LifeIcon("VoidLife", "life_empty"), options.lifeParent, grow);

    // Skill objects (scene data in SkillTemplates).
    AddPool<O_Blackhole>(parent, "O_Blackhole", SkillTemplates::BlackholeTemplate(), nullptr, grow);
    AddPool<O_BlackholeBubble>(parent, "O_BlackholeBubble", SkillTemplates::BlackholeBubbleTemplate(), nullptr, grow);
    AddPool<O_ThreeCushion>(parent, "O_ThreeCushion", SkillTemplates::ThreeCushionTemplate(), nullptr, grow);
    AddPool<O_FreezeEffect>(parent, "O_FreezeEffect", SkillTemplates::FreezeTemplate(), nullptr, grow);
}

}  // namespace mw::EnemyTemplates
