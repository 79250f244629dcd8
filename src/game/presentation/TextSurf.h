// A word whose letters appear one by one, each riding a small wave, then the word hides.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace mw {

class Transform;

class TextSurf : public Component {
public:
    std::vector<Transform*> texts;  // the letters, in order; set in the scene
    Wait delay{0.05f};              // between letters, scaled seconds
    Wait textDelay{0.05f};          // between the steps of one letter's wave
    Wait remainDelay{0.6f};         // after the last letter

    void OnEnable() override;

private:
    Sequence Surf();
    Sequence Wave(Transform* letter);
};

}  // namespace mw
