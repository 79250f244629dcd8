// Small pieces every scene builder uses: sprites, looping animations, UI rects and images.
#pragma once

#include <string>

#include "engine/Math.h"

namespace mw {

class Image;
class Object;
class RectTransform;
class SpriteRenderer;

namespace build {

SpriteRenderer& Sprite(Object& o, const std::string& sprite, int sortingOrder);
// Plays the sprite's frames in a loop.
void Looping(Object& o, const std::string& sprite);
// A UI rect anchored at one point of its parent.
RectTransform& Rect(const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size);
// A UI rect stretched over its parent, grown by sizeDelta.
RectTransform& Stretch(const std::string& name, Object* parent, Vec2 sizeDelta = {0, 0}, Vec2 pos = {0, 0});
// An image (a plain colour when sprite is empty) that takes touches only when asked to.
Image& AddImage(RectTransform& r, const std::string& sprite, Color color = Color::White(), bool touchable = false);

}  // namespace build
}  // namespace mw
