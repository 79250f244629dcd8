// The sprites in the asset folder, read from its manifest: size, frames, pivot and rate by name.
//
// Contract: the catalogue owns every SpriteInfo; a reference from Get stays good while
// generation() is unchanged (a reload or a new folder forgets what was read). Unknown names log
// once and give the placeholder, never a crash.
#pragma once

#include <string>

#include "engine/render/SpriteInfo.h"

namespace mw {

class SpriteCatalog {
public:
    static inline const std::string kMissing = "missing";

    // The named sprite; an unknown name logs once and gives the placeholder.
    static const SpriteInfo& Get(const std::string& name);
    static bool Has(const std::string& name);
    // The picture file of one frame (frames are clamped to the sprite's range).
    static std::string FramePath(const SpriteInfo& sprite, int frame);

    // The folder read (default: the asset folder's sprites); changing it forgets what was read.
    static void SetFolder(std::string folder);
    static const std::string& folder();
    // Reads the folder again on the next lookup, and logs missing names again.
    static void Reload();
    // Changes whenever what was read is forgotten: a SpriteInfo kept from Get is good while this
    // stays the same.
    static int generation();
};

}  // namespace mw
