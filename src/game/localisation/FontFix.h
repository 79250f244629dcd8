// The fonts of the three interface languages, shared by every localised text of the app.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace mw {

class FontFix : public Component {
public:
    // Not a Singleton<>: the first one stays the instance when a later scene brings another.
    static inline FontFix* instance = nullptr;

    // Entry 0 English, 3 Japanese, 2 Korean; entry 1 is not used by the localisation.
    std::vector<std::string> fonts{"unifont", "unifont", "unifont", "unifont_jp"};
    // Every font is drawn with point (nearest-neighbour) sampling once the first frame has run.
    bool pointFiltered = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The font of entry `index`: from the instance when there is one, else the built-in table, so a
    // scene without a FontFix still shows every language in a font that has its glyphs.
    static std::string FontFor(int32_t index);
};

}  // namespace mw
