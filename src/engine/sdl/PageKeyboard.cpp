// What a phone's on-screen keyboard typed into the page's hidden input (packaging/web/boot.js),
// turned into the SDL events a desktop keyboard and input method give: committed text, the input
// method's composition, and Backspace or Enter. They join the event queue in the order typed and
// are read with the frame's other input.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

Uint32 FocusWindow() {
    SDL_Window* w = SDL_GetKeyboardFocus();
    return w ? SDL_GetWindowID(w) : 0;
}

// The longest prefix of text[at..] within `room` bytes that ends between two characters.
size_t Fit(const std::string& text, size_t at, size_t room) {
    size_t n = std::min(room, text.size() - at);
    while (at + n < text.size() && n > 0 && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) --n;
    return n;
}

void Composition(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = FocusWindow();
    const size_t n = Fit(text, 0, sizeof e.edit.text - 1);
    std::memcpy(e.edit.text, text.data(), n);
    e.edit.length = static_cast<Sint32>(n);
    SDL_PushEvent(&e);
}

void Committed(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = FocusWindow();
        const size_t n = Fit(text, at, sizeof e.text.text - 1);
        if (n == 0) break;
        std::memcpy(e.text.text, text.data() + at, n);
        SDL_PushEvent(&e);
        at += n;
    }
}

void Press(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = FocusWindow();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
}

}  // namespace

// kind 0: text committed (it ends any composition); 1: the composition is now `text` (empty: none);
// 2: Backspace; 3: Enter. `text` is UTF-8; the field checks it before keeping it.
extern "C" EMSCRIPTEN_KEEPALIVE void meteorward_text(int kind, const char* text) {
    const std::string s = text ? text : "";
    switch (kind) {
        case 0:
            Composition("");
            Committed(s);
            break;
        case 1: Composition(s); break;
        case 2: Press(SDLK_BACKSPACE); break;
        case 3: Press(SDLK_RETURN); break;
        default: break;
    }
}
#endif  // __EMSCRIPTEN__
