// World sprites reach the draw list in the right order and at the right play-area pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteFolder.h"
#include "support/EngineFixture.h"

namespace mw::test {
namespace {

// Each line gives a name, then after the 1 the width and height, then the pivot as a fraction
// measured from the bottom left. The three pivots differ so that a mistake in the pivot offset
// shows: centre for the ship, bottom edge for the tower, left edge for the arrow. The last entry
// is the picture drawn for unknown names.
const char* kManifest =
    "ship 1 32 16 0.5 0.5 0 0\n"
    "tower 1 16 32 0.5 0 0 0\n"
    "arrow 1 20 10 0 0.5 0 0\n"
    "missing 1 16 16 0.5 0.5 0 0\n";

class CollectWorldTest : public EngineFixture {
protected:
    // The base SetUp runs first, so the screen and camera values set here are the ones that hold.
    // The scale is 2160 / (2 * 480) = 2.25, and the expected numbers in the tests below rest on
    // it.
    void SetUp() override {
        EngineFixture::SetUp();
        Screen::width = 1080;
        Screen::height = 2160;
        Camera::position = {0, 0};
        Camera::orthographicSize = 480;  // 2.25 pixels per world unit
    }
    // The camera is static state, so what a test changed would otherwise carry over to later
    // tests.
    void TearDown() override {
        Camera::position = {0, 0};
        Camera::orthographicSize = 480;
        EngineFixture::TearDown();
    }
    // Names the object after its sprite and returns the renderer. The transform is reached through
    // it, as object().transform or transform().
    SpriteRenderer& Sprite(const std::string& sprite, Vec3 pos = {}, Object* parent = nullptr) {
        Object& o = CreateObject(sprite, parent);
        o.transform.localPosition = pos;
        return o.Add<SpriteRenderer>(sprite);
    }
    std::vector<DrawCommand> Collect() {
        DrawList list;
        CollectWorld(list);
        return list.commands;
    }
    // A member, so it is built before SetUp and outlives TearDown: the pictures are there for the
    // whole test.
    SpriteFolder folder{kManifest};
};

// The fields up to orthographicSize set the scene; those after it are the expected draw command in
// pixels, with y counted upwards and the screen centre at (540, 1080).
struct PlacementCase {
    const char* what;
    const char* sprite;
    Vec3 position;
    float rotation;
    Vec3 scale;
    bool flipX;
    Vec2 cameraPosition;
    float orthographicSize;
    Vec2 center;
    Vec2 size;
    float expectRotation;
    bool expectFlipX;
};

// The size stays that of the unturned picture, and the rotation travels separately. The tower is
// 36 x 72 pixels and its pivot is at the bottom, so its centre lies 36 above the position, at
// 1116; turned by 90 degrees that offset points left, giving x = 504. The flipped arrow is 45
// wide, so its centre moves from 22.5 right of the pivot to 22.5 left, at 517.5. At orthographic
// size 240 a unit is 4.5 pixels, so a camera 50 units higher puts the ship at 1080 - 225 = 855.
TEST_F(CollectWorldTest, PlacesSpritesInPlayAreaPixels) {
    const PlacementCase cases[] = {
        {"centred pivot: the object's position is the picture's centre", "ship", {10, 20, 0}, 0, {1, 1, 1}, false, {0, 0}, 480,
         {562.5f, 1125}, {72, 36}, 0, false},
        {"bottom pivot: the picture stands on the position", "tower", {0, 0, 0}, 0, {1, 1, 1}, false, {0, 0}, 480, {540, 1116},
         {36, 72}, 0, false},
        {"left pivot flipped: the picture mirrors about the pivot", "arrow", {0, 0, 0}, 0, {1, 1, 1}, true, {0, 0}, 480,
         {517.5f, 1080}, {45, 22.5f}, 0, true},
        {"rotation turns the pivot offset too", "tower", {0, 0, 0}, 90, {1, 1, 1}, false, {0, 0}, 480, {504, 1080}, {36, 72},
         90, false},
        {"scale multiplies the pixel size", "ship", {0, 0, 0}, 0, {2, 3, 1}, false, {0, 0}, 480, {540, 1080}, {144, 108}, 0,
         false},
        {"a negative x scale is a flip", "arrow", {0, 0, 0}, 0, {-1, 1, 1}, false, {0, 0}, 480, {517.5f, 1080}, {45, 22.5f}, 0,
         true},
        {"camera offset and zoom", "ship", {100, 0, 0}, 0, {1, 1, 1}, false, {100, 50}, 240, {540, 855}, {144, 72}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the sprites of earlier rows would still be collected and the count of one
        // would fail.
        Scene::Live().Clear(true);
        Camera::position = c.cameraPosition;
        Camera::orthographicSize = c.orthographicSize;
        SpriteRenderer& r = Sprite(c.sprite, c.position);
        r.transform().localRotation = c.rotation;
        r.transform().localScale = c.scale;
        r.flipX = c.flipX;
        auto cmds = Collect();
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::Sprite);
        EXPECT_EQ(cmds[0].sprite, c.sprite);
        EXPECT_NEAR(cmds[0].center.x, c.center.x, 1e-3);
        EXPECT_NEAR(cmds[0].center.y, c.center.y, 1e-3);
        EXPECT_NEAR(cmds[0].size.x, c.size.x, 1e-3);
        EXPECT_NEAR(cmds[0].size.y, c.size.y, 1e-3);
        EXPECT_NEAR(cmds[0].rotation, c.expectRotation, 1e-3);
        EXPECT_EQ(cmds[0].flipX, c.expectFlipX);
    }
}

TEST_F(CollectWorldTest, ChildFollowsParentTransformAndCarriesColourAndFrame) {
    Object& parent = CreateObject("parent");
    parent.transform.localPosition = {40, 0, 0};
    parent.transform.localRotation = 90;
    parent.transform.localScale = {2, 2, 1};
    // The parent scales the offset (10, 0) to (20, 0), turns it to (0, 20) and then adds its own
    // position (40, 0).
    SpriteRenderer& r = Sprite("ship", {10, 0, 0}, &parent);  // world (40, 20), 64 x 32 units, turned 90
    r.color = {1, 0, 0, 0.5f};
    auto cmds = Collect();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_NEAR(cmds[0].center.x, 540 + 40 * 2.25f, 1e-3);
    EXPECT_NEAR(cmds[0].center.y, 1080 + 20 * 2.25f, 1e-3);
    EXPECT_NEAR(cmds[0].size.x, 144, 1e-3);
    EXPECT_NEAR(cmds[0].size.y, 72, 1e-3);
    EXPECT_NEAR(cmds[0].rotation, 90, 1e-3);
    EXPECT_EQ(cmds[0].color, (Color{1, 0, 0, 0.5f}));
}

// The list runs from back to front. A larger z is farther away and comes earlier, but sortingOrder
// outweighs depth: back has the nearest z of all, -10, and is still first because its order is -1.
// Equal order and depth fall back to the order of creation.
TEST_F(CollectWorldTest, OrdersBySortingOrderThenDepthThenCreation) {
    auto& front = Sprite("ship", {0, 0, 0});
    front.sortingOrder = 5;
    auto& near = Sprite("ship", {0, 0, -1});
    auto& far = Sprite("ship", {0, 0, 3});
    auto& firstMade = Sprite("ship", {0, 0, 0});
    auto& secondMade = Sprite("ship", {0, 0, 0});
    auto& back = Sprite("ship", {0, 0, -10});
    back.sortingOrder = -1;
    // Each renderer tells itself apart by its colour.
    std::vector<SpriteRenderer*> expected{&back, &far, &firstMade, &secondMade, &near, &front};
    // The alphas run from 0.1 to 0.6 and start above zero, because a fully transparent sprite is
    // not collected at all.
    for (size_t i = 0; i < expected.size(); ++i) expected[i]->color = {1, 1, 1, 0.1f * static_cast<float>(i + 1)};
    auto cmds = Collect();
    ASSERT_EQ(cmds.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(cmds[i].color.a, expected[i]->color.a) << "position " << i;
}

// A part draws exactly where a child object with its own renderer would, level or turning with
// its object, and sorts among all pictures by its own order (made later, the tower still draws
// between the ship and its part).
TEST_F(CollectWorldTest, PartsDrawWhereChildObjectsWouldAndSortByTheirOwnOrder) {
    struct Case {
        const char* what;
        bool upright;
    };
    for (const Case c : {Case{"a part turns with its object", false}, Case{"an upright part stays level", true}}) {
        SCOPED_TRACE(c.what);
        Object& holder = CreateObject("holder");
        holder.transform.localPosition = {5, -3, 0};
        holder.transform.localRotation = 30;
        SpriteRenderer& owner = Sprite("ship", {20, 10, 2}, &holder);
        owner.object().transform.localRotation = 45;
        owner.object().transform.localScale = {2, 2, 1};
        // Order 3 puts the part after the tower at 1 and before the comparison child at 4, which
        // fixes the index of each command checked below.
        owner.parts.push_back({"arrow", 3, {4, 6, -1}, {0.5f, 1}, true, c.upright});

        owner.color = {0, 0, 1, 1};
        // The same picture as a child object (under a holder that cancels the turn when upright).
        Object& level = CreateObject("level", &owner.object());
        // Undoes only the owner's own 45 degrees. The holder's 30 remain, so an upright part ends
        // at 30 and a turning one at 30 + 45 = 75. The part's offset is held level in the same
        // way, since the centres must match too.
        if (c.upright) level.transform.localRotation = -45;
        SpriteRenderer& child = Sprite("arrow", {4, 6, -1}, &level);
        child.object().transform.localScale = {0.5f, 1, 1};
        child.sortingOrder = 4;
        child.color = {1, 1, 1, 0.5f};
        SpriteRenderer& tower = Sprite("tower");
        tower.sortingOrder = 1;

        auto cmds = Collect();
        ASSERT_EQ(cmds.size(), 4u);
        EXPECT_EQ(cmds[0].sprite, "ship");
        EXPECT_EQ(cmds[1].sprite, "tower");
        EXPECT_EQ(cmds[2].sprite, "arrow");
        EXPECT_EQ(cmds[2].color, Color::White()) << "a part keeps its picture's colours";
        EXPECT_FLOAT_EQ(cmds[3].color.a, 0.5f);
        EXPECT_NEAR(cmds[2].center.x, cmds[3].center.x, 1e-3);
        EXPECT_NEAR(cmds[2].center.y, cmds[3].center.y, 1e-3);
        EXPECT_NEAR(cmds[2].size.x, cmds[3].size.x, 1e-3);
        EXPECT_NEAR(cmds[2].size.y, cmds[3].size.y, 1e-3);
        EXPECT_NEAR(cmds[2].rotation, cmds[3].rotation, 1e-3);
        EXPECT_NEAR(cmds[2].rotation, c.upright ? 30 : 75, 1e-3);

        // The part draws while its renderer is live, whatever the renderer's own picture; hidden,
        // it draws nothing.
        owner.color.a = 0;
        child.object().SetActive(false);
        // The tower and the part remain: an owner with zero alpha loses its own picture but not
        // its parts.
        EXPECT_EQ(Collect().size(), 2u);
        owner.parts[0].visible = false;
        EXPECT_EQ(Collect().size(), 1u);
        owner.parts[0].visible = true;
        // Disabling the renderer takes its parts along, so only the tower is left.
        owner.SetEnabled(false);
        EXPECT_EQ(Collect().size(), 1u);
        // The scene is not cleared between the two rounds, so everything from this one is switched
        // off; otherwise the next count of four would be wrong.
        holder.SetActive(false);
        tower.object().SetActive(false);
    }
}

// Parts past the few a renderer holds in itself draw like the first ones, and each keeps its own
// fields; a part without a sprite name draws nothing.
TEST_F(CollectWorldTest, EveryPartDrawsHoweverManyTheRendererHas) {
    SpriteRenderer& owner = Sprite("ship");
    // Hides the ship itself, so the commands counted are those of the parts alone.
    owner.color.a = 0;
    const char* names[] = {"arrow", "tower", "ship", "arrow", "tower"};
    // The orders fall from 10 to 6, so the part added last is drawn first and part i is found at
    // index 4 - i.
    for (int i = 0; i < 5; ++i) owner.parts.push_back({names[i], 10 - i, {float(i), 0, 0}, {1, 1}, true, false});
    owner.parts.push_back({});
    auto cmds = Collect();
    ASSERT_EQ(cmds.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cmds[size_t(4 - i)].sprite, names[i]) << "drawn by its own order";
    }
    owner.parts[3].visible = false;
    EXPECT_EQ(Collect().size(), 4u);
}

// Only the last sprite may come through; each of the others has a single reason to be left out. An
// empty name draws nothing, unlike an unknown one, which gets the placeholder.
TEST_F(CollectWorldTest, SkipsWhatIsNotLiveOrOffScreen) {
    Sprite("ship").SetEnabled(false);
    Sprite("ship").object().SetActive(false);
    Object& parent = CreateObject("hidden parent");
    Sprite("ship", {}, &parent);
    parent.SetActive(false);
    Sprite("");
    Sprite("ship").color.a = 0;
    Sprite("ship", {1000, 0, 0});  // far right of the visible 240 units
    // The view ends 540 / 2.25 = 240 units from the centre. This ship is 32 units wide and spans
    // 219 to 251, so its left part is still on screen and the sprite must not be dropped by its
    // far edge.
    Sprite("ship", {235, 0, 0});   // partly visible at the right edge
    auto cmds = Collect();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_NEAR(cmds[0].center.x, 540 + 235 * 2.25f, 1e-3);
}

// Both sprites are drawn with the 16 x 16 placeholder, 36 pixels wide on screen, while the shared
// unknown name is logged a single time rather than once per sprite.
TEST_F(CollectWorldTest, UnknownSpriteDrawsThePlaceholderAndLogsOnce) {
    LogCapture log;
    Sprite("no_such_sprite");
    Sprite("no_such_sprite");
    auto cmds = Collect();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].sprite, "missing");
    EXPECT_NEAR(cmds[0].size.x, 16 * 2.25f, 1e-3);
    EXPECT_EQ(log.Count("no_such_sprite"), 1);
}

}  // namespace
}  // namespace mw::test
