/*
 * Converts between world units and play-area pixels with one scale taken from the screen height;
 * the width only shifts the centre.
 */
#include "engine/render/Camera.h"

#include "engine/Screen.h"

namespace mw {

// A height of 960 at orthographicSize 480 gives 960 / 960 = 1 pixel per unit.
float Camera::PixelsPerUnit() { return static_cast<float>(Screen::height) / (2.f * orthographicSize); }

Vec3 Camera::ScreenToWorld(Vec2 screen) {
    float ppu = PixelsPerUnit();
    return {position.x + (screen.x - Screen::width * 0.5f) / ppu, position.y + (screen.y - Screen::height * 0.5f) / ppu,
            0};
}

Vec2 Camera::WorldToScreen(Vec3 world) {
    float ppu = PixelsPerUnit();
    return {(world.x - position.x) * ppu + Screen::width * 0.5f, (world.y - position.y) * ppu + Screen::height * 0.5f};
}

Vec2 Camera::WorldToPicture(Vec3 world) { return WorldToScreen({world.x - shake.x, world.y - shake.y, world.z}); }

}  // namespace mw
