/*
 * Describes pooled skill objects as factories: a template function returns a lambda that captures
 * nothing and, when called with a parent, builds one complete object and returns it. A factory
 * creates the root, sets its tag and layer, adds sprite and collider, then adds the skill
 * component and points it at the parts just made, so those parts have to exist first. Frames and
 * Bubble are shared helpers for the black hole, the one object here with children.
 */
#include "scenes/game/SkillTemplates.h"

#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/common/BuildHelpers.h"
#include "game/skills/Blackhole.h"
#include "game/skills/BlackholeBubble.h"
#include "game/skills/Freeze.h"
#include "game/skills/ThreeCushion.h"
#include "scenes/game/EnemyTemplates.h"

namespace mw::SkillTemplates {

namespace {
using build::Sprite;
using build::Looping;

// Base draw order that the others are counted from: the freeze field at 18, the black hole's outer
// arcs at 19, its body at 20, inner arcs at 21, the wave and the three-cushion sphere at 22,
// bubbles at 23.
constexpr int kSkillOrder = 20;
constexpr float kDegToRad = 0.017453292f;

// Every frame of a catalogue sprite, in order.
std::vector<SpriteFrame> Frames(const std::string& sprite) {
    // A sprite of three frames gives {sprite, 0}, {sprite, 1}, {sprite, 2}. A count of zero or
    // less still gives frame 0, so the result is never empty and an animation can read its first
    // frame.
    std::vector<SpriteFrame> out;
    const int n = SpriteCatalog::Get(sprite).frames;
    for (int i = 0; i < (n > 0 ? n : 1); ++i) out.push_back({sprite, i});
    return out;
}

// Takes degrees for readable callers but stores radians: 60 becomes about 1.047.
void Bubble(Object& parent, float degrees) {
    Object& o = CreateObject("BlackholeBubble", &parent);
    Sprite(o, "blackhole_bubble", kSkillOrder + 3);
    auto& b = o.Add<BlackholeBubble>();
    b.originalRotation = degrees * kDegToRad;
}

}  // namespace

Template BlackholeTemplate() {
    return [](Object* parent) -> Object& {
        Object& o = CreateObject("Blackhole", parent);
        o.tag = "Blackhole";
        o.layer = EnemyTemplates::kEffectLayer;
        auto& body = Sprite(o, "blackhole_open", kSkillOrder);
        o.Add<CircleCollider2D>(kBlackholeRadius);
        auto& hole = o.Add<Blackhole>();
        hole.thisSpriteRenderer = &body;
        hole.openingSprites = Frames("blackhole_open");
        hole.remainingSprites = Frames("blackhole_body");
        hole.endingSprites = Frames("blackhole_close");
        // Indices carry meaning: 0 to 2 are the inner arcs, 3 is the wave, 4 to 6 are the outer
        // arcs. The wave alone gets an animator, and it plays once instead of looping.
        for (int i = 0; i < 7; ++i) {
            const std::string sprite = "blackhole_sub_" + std::to_string(i);
            Object& sub = CreateObject("SubEffect" + std::to_string(i), &o);
            // Outer arcs under the body, inner arcs and the inward wave over it.
            Sprite(sub, sprite, i >= 4 ? kSkillOrder - 1 : kSkillOrder + 1 + (i == 3 ? 1 : 0));
            if (i == 3) sub.Add<SpriteAnimator>(sprite).loop = SpriteAnimator::LoopMode::Once;
            hole.subEffects[static_cast<size_t>(i)] = &sub;
        }
        // Two bubbles on each inner pulse, on opposite sides, each pair turned 60 degrees on.
        for (int i = 0; i < 3; ++i) {
            // Needs the loop above to have filled slots 0 to 2. The angles come out as 0 and 180,
            // 60 and 240, 120 and 300, so the six bubbles share the circle evenly.
            Object& sub = *hole.subEffects[static_cast<size_t>(i)];
            Bubble(sub, 60.f * static_cast<float>(i));
            Bubble(sub, 60.f * static_cast<float>(i) + 180.f);
        }
        return o;
    };
}

// Same look as a bubble built by Bubble, but originalRotation keeps its default, so whoever takes
// the spare one has to supply the angle.
Template BlackholeBubbleTemplate() {
    return [](Object* parent) -> Object& {
        Object& o = CreateObject("BlackholeBubble", parent);
        Sprite(o, "blackhole_bubble", kSkillOrder + 3);
        o.Add<BlackholeBubble>();
        return o;
    };
}

Template ThreeCushionTemplate() {
    return [](Object* parent) -> Object& {
        Object& o = CreateObject("ThreeCushion", parent);
        o.tag = "ThreeCushion";
        o.layer = EnemyTemplates::kEffectLayer;
        Sprite(o, "three_cushion", kSkillOrder + 2);
        Looping(o, "three_cushion");
        o.Add<CircleCollider2D>(kThreeCushionRadius);
        auto& rb = o.Add<Rigidbody2D>();
        // A dynamic body lets physics move the sphere and resolve its hits; zero gravity keeps it
        // from being pulled off its course.
        rb.bodyType = RigidbodyType2D::Dynamic;
        rb.gravityScale = 0;
        auto& sound = o.Add<AudioSource>();
        auto& sphere = o.Add<ThreeCushion>();
        // The field holds a bit mask, not a layer number, hence the conversion.
        sphere.meteoriteLayer = Physics2D::LayerBit(EnemyTemplates::kMeteoriteLayer);
        sphere.rb = &rb;
        sphere.tcAudioSource = &sound;
        sphere.tcSfx = "three_cushion_hit";
        return o;
    };
}

Template FreezeTemplate() {
    return [](Object* parent) -> Object& {
        Object& o = CreateObject("Freeze", parent);
        o.tag = "Freeze";
        o.layer = EnemyTemplates::kEffectLayer;
        Sprite(o, "freeze_field", kSkillOrder - 2);
        Looping(o, "freeze_field");
        auto& shape = o.Add<CircleCollider2D>(kFreezeRadius);
        // The component receives its own collider, so the shape has to be added before it.
        o.Add<Freeze>().thisCollider = &shape;
        return o;
    };
}

}  // namespace mw::SkillTemplates
