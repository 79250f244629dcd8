// Puts the text of its key, in the current language and that language's font, on its object's text.
#pragma once

#include <string>

#include "engine/Component.h"

namespace mw {

class Text;

class TextLocalizerUI : public Component {
public:
    TextLocalizerUI() = default;
    explicit TextLocalizerUI(std::string k) : key(std::move(k)) {}

    std::string key;
    // The text widget of this object, looked up again at each apply.
    Text* textField = nullptr;

    void Start() override { Apply(); }
    // Looks the key up and writes text and font; code that changes `key` calls it afterwards.
    void Apply();
};

}  // namespace mw
