// Tells the player, once per reason, that progress cannot be saved and where, and once per file
// that a damaged save file was kept aside (restored from its backup or started afresh): a band at
// the top of the screen over every scene, shown for a few seconds.
#pragma once

#include <string>

#include "engine/Component.h"

namespace mw {

class Object;
class Text;

class SaveNotice : public Component {
public:
    static constexpr float kShowSeconds = 8.f;

    // The one notice, built once on a canvas above every scene's and kept across scene loads.
    static inline SaveNotice* instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // What is shown now, empty while hidden (tests read it).
    const std::string& shown() const { return shown_; }

    // Required: the band that shows and hides, and its text.
    Object* band = nullptr;
    Text* message = nullptr;

private:
    // Shows `text` for kShowSeconds and logs "Save notice: " and the English `reason`.
    void Show(const std::string& reason, std::string text);

    std::string lastReason_;
    std::string shown_;
    float showFor_ = 0.f;
    float nextCheck_ = 0.f;
};

}  // namespace mw
