/*
 * Assembles the backdrop as one parent with clouds and, if asked for, a ship and a comet as its
 * children, then hands their transforms to the BackgroundManager. The children inherit the
 * parent's scale, so their positions are in backdrop units: at scale 2, a cloud at x -100 lies 200
 * world units to the left.
 */
#include "scenes/common/BackgroundBuilder.h"

#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/BackgroundManager.h"
#include "scenes/common/BuildHelpers.h"

namespace mw::BackgroundBuilder {

namespace {
// The backdrop must have the lowest order, or it would cover the clouds; the ship and comet pass
// in front of both.
constexpr int kBackdropOrder = -100;
constexpr int kCloudOrder = -99;
constexpr int kCrossingOrder = -98;

Object& Piece(Object& parent, const std::string& name, const std::string& sprite, int order) {
    Object& o = CreateObject(name, &parent);
    build::Sprite(o, sprite, order);
    return o;
}
}  // namespace

BackgroundManager& Build(const Options& options) {
    Object& bg = CreateObject("Background");
    bg.transform.localPosition = {0, 0, options.depth};
    bg.transform.localScale = {options.scale, options.scale, 1};
    build::Sprite(bg, "background", kBackdropOrder);
    BackgroundManager& manager = bg.Add<BackgroundManager>();
    manager.backgroundMoving = options.backgroundMoving;

    // Clouds sit where they are put while the backdrop itself drifts.
    const float cloudY[] = {30, -10, -38};
    for (int i = 0; i < 3; ++i) {
        Object& cloud = Piece(bg, "Cloud" + std::to_string(i), "cloud_" + std::to_string(i), kCloudOrder);
        cloud.transform.localPosition = {-100.f + 100.f * static_cast<float>(i), cloudY[i], 0};
        manager.clouds.push_back(&cloud.transform);
    }
    // Without a ship, or below without a comet, this function leaves the manager's pointer for it
    // unset.
    if (options.ship) {
        Object& ship = Piece(bg, "SpaceShip", "space_ship", kCrossingOrder);
        build::Looping(ship, "space_ship");
        ship.transform.localPosition = {BackgroundManager::kEntryX, 0, 0};
        manager.spaceShip = &ship.transform;
    }
    if (options.comet) {
        Object& comet = Piece(bg, "Comet", "comet", kCrossingOrder);
        build::Looping(comet, "comet");
        // Kinematic, so gravity and collisions do not push the comet off its course.
        comet.Add<Rigidbody2D>().bodyType = RigidbodyType2D::Kinematic;
        comet.transform.localPosition = {150, -300, 0};
        manager.comet = &comet.transform;
    }
    return manager;
}

}  // namespace mw::BackgroundBuilder
