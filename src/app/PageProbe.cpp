// What the page's tests and benchmark read of the game (browser build only): the scene, the frame,
// the game's time scale (0 while paused), the input device last used, the live game's score and
// lives, the weapon ends held and where they are on the screen.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/device/Storage.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/core/GameManagerBase.h"
#include "game/core/LiveMode.h"
#include "game/core/TouchControl.h"
#include "game/meta/SaveFile.h"

namespace {
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* meteorward_probe() {
    using namespace mw;
    static std::string json;
    char buffer[160];
    std::snprintf(buffer, sizeof buffer,
                  "{\"scene\":%d,\"frame\":%lld,\"time\":%.3f,\"timeScale\":%.2f,\"width\":%d,\"height\":%d,\"held\":%d",
                  SceneManager::activeIndex(), static_cast<long long>(Time::frameCount), Time::unscaledTime,
                  static_cast<double>(Time::timeScale), Screen::width, Screen::height, static_cast<int>(TouchControl::tc));
    json = buffer;
    static constexpr const char* kDevices[] = {"touch", "mouse", "keys", "pad"};
    json += std::string(",\"device\":\"") + kDevices[static_cast<int>(Input::lastDevice())] + "\"";
    if (const GameManagerBase* gm = LiveMode::Manager()) {
        std::snprintf(buffer, sizeof buffer, ",\"score\":%d,\"lives\":%d,\"onGame\":%s", static_cast<int>(gm->currentScore),
                      static_cast<int>(gm->currentLife), gm->onGame ? "true" : "false");
        json += buffer;
    }
    json += ",\"ends\":[";
    bool first = true;
    for (const Object* o : Scene::Live().FindAllWithTag("Point")) {
        if (!o->activeInHierarchy()) continue;
        const Vec2 p = Camera::WorldToScreen(o->transform.position());
        std::snprintf(buffer, sizeof buffer, "%s[%.1f,%.1f]", first ? "" : ",", p.x, p.y);
        json += buffer;
        first = false;
    }
    json += "],\"notice\":" + Quoted(SaveFile::Notice()) + ",\"blocked\":" + Quoted(Storage::WritesBlocked()) + "}";
    return json.c_str();
}
#endif  // __EMSCRIPTEN__
