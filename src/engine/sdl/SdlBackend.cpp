#include "engine/sdl/SdlBackend.h"

#include "engine/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Resources.h"
#include "engine/device/Screenshots.h"
#include "engine/device/Storage.h"
#include "engine/device/internal/BrowserPlatform.h"
#include "engine/input/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/sdl/DrawListRenderer.h"
#include "engine/sdl/FingerIds.h"
#include "engine/sdl/MixAudioDevice.h"
#include "engine/sdl/PlayArea.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/ui/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <set>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace mw {

namespace {
constexpr int kDefaultWidth = 540, kDefaultHeight = 1080;
// The mouse is one more finger, on a device of its own.
const FingerIds::Key kMouseKey{INT64_MIN, 0};
// Mouse fingers left pinned in place (see Pin below) live on as fingers of this pretend device.
constexpr int64_t kPinDevice = INT64_MIN + 1;

// A stick counts as pushed beyond this share of its travel.
constexpr float kStickDeadZone = 0.35f;

// A stick's direction (y up), or none while it rests inside its dead zone.
std::optional<Vec2> StickOf(SDL_GameController* pad, SDL_GameControllerAxis x, SDL_GameControllerAxis y) {
    Vec2 v{static_cast<float>(SDL_GameControllerGetAxis(pad, x)) / 32767.f,
           -static_cast<float>(SDL_GameControllerGetAxis(pad, y)) / 32767.f};
    const float len = v.Length();
    if (len < kStickDeadZone) return std::nullopt;
    return len > 1.f ? v * (1.f / len) : v;
}

Uint8 Byte(float c) { return static_cast<Uint8>(std::lround(std::clamp(c, 0.f, 1.f) * 255.f)); }

#ifndef __EMSCRIPTEN__
// The name OpenGL gives its renderer, asked of the context the current renderer made ("" when
// the renderer is not an OpenGL one).
std::string GlRendererName() {
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!context) return "";
    using GetString = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Whether OpenGL could run on a GPU here. Without a render node (/dev/dri) or with Mesa told to
// rasterise in software it cannot, and loading the GL driver stack only to find that out costs
// tens of megabytes and a pool of rasteriser threads.
bool GpuPossible() {
    const char* software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (software && *software && std::string(software) != "0") return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return false;
}


// Whether OpenGL is one of Mesa's CPU rasterisers rather than a GPU.
bool RasterisesOnCpu() {
    const std::string name = GlRendererName();
    for (const char* cpu : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}
#endif  // !__EMSCRIPTEN__

// Whether the screen's main pointer is a finger (a page on a phone or tablet).
bool TouchScreenFirst() {
#ifdef __EMSCRIPTEN__
    return mw_web_touch_first() == 1;
#else
    return false;
#endif
}
}  // namespace

struct SdlBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool vsync = false;
    bool imageInit = false, ttfInit = false;
    int windowWidth = 1, windowHeight = 1, outputWidth = 1, outputHeight = 1;
    PlayArea area;
    // A play area of a fixed size (replays), drawn into `target` and scaled into `area`.
    int fixedWidth = 0, fixedHeight = 0;
    SDL_Texture* target = nullptr;
    int targetWidth = 0, targetHeight = 0;
    bool fixed() const { return fixedWidth > 0 && fixedHeight > 0; }
    std::unique_ptr<DrawListRenderer> drawer;
    std::unique_ptr<MixAudioDevice> mixer;
    DrawList list;
    FingerIds fingers;
    // Keys held now (SDL key codes), from the key events, so pushed events count as typed ones.
    std::set<SDL_Keycode> keysHeld;
    // Open game controllers by joystick instance id; hot-plugged ones open as they arrive.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    bool paused = false;
    Uint64 lastFrame = 0;
    double nextSlot = 0;

    ~Impl() {
        for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
        DropTarget();
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        mixer.reset();
        if (ttfInit) {
            TextRenderer::CloseFonts();
            TTF_Quit();
        }
        if (imageInit) IMG_Quit();
        SDL_Quit();
    }

    static double Now() {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    void Layout() {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) {
            outputWidth = windowWidth;
            outputHeight = windowHeight;
        }
        area = fixed() ? FitFixed() : PlayArea::Fit(outputWidth, outputHeight);
        Screen::width = fixed() ? fixedWidth : area.width;
        Screen::height = fixed() ? fixedHeight : area.height;
    }

    // A fixed play area keeps its own shape: as large as the window allows, centred, bars around.
    PlayArea FitFixed() const {
        const float scale = std::min(static_cast<float>(outputWidth) / static_cast<float>(fixedWidth),
                                     static_cast<float>(outputHeight) / static_cast<float>(fixedHeight));
        PlayArea a;
        a.width = std::max(1, static_cast<int>(static_cast<float>(fixedWidth) * scale));
        a.height = std::max(1, static_cast<int>(static_cast<float>(fixedHeight) * scale));
        a.x = (outputWidth - a.width) / 2;
        a.y = (outputHeight - a.height) / 2;
        return a;
    }
    // A window's play-area point in the pixels the game sees.
    Vec2 ToGame(Vec2 p) const {
        if (!fixed()) return p;
        return {p.x * static_cast<float>(fixedWidth) / static_cast<float>(area.width),
                p.y * static_cast<float>(fixedHeight) / static_cast<float>(area.height)};
    }
    // A point in window coordinates (mouse) as a play-area point.
    Vec2 FromWindow(float x, float y) const {
        float sx = static_cast<float>(outputWidth) / static_cast<float>(std::max(windowWidth, 1));
        float sy = static_cast<float>(outputHeight) / static_cast<float>(std::max(windowHeight, 1));
        return ToGame(area.FromWindow({x * sx, y * sy}));
    }
    // A finger's normalised window position as a play-area point.
    Vec2 FromNormalised(float x, float y) const {
        return ToGame(area.FromWindow({x * static_cast<float>(outputWidth), y * static_cast<float>(outputHeight)}));
    }

    void DropTarget() {
        if (target) SDL_DestroyTexture(target);
        target = nullptr;
        targetWidth = targetHeight = 0;
    }

    void SetPaused(bool on, BackendEvents& out) {
        if (on == paused) return;
        paused = on;
        out.appPaused = on;
        if (on) {
            CancelFingers(out);
            keysHeld.clear();  // their releases go to another window
        }
    }

    void OpenPad(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) {
            Log::Warn(std::string("a gamepad could not be opened (") + SDL_GetError() + ")");
            return;
        }
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (pads.count(id)) {
            SDL_GameControllerClose(pad);
            return;
        }
        pads[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        Log::Write(std::string("gamepad connected: ") + (name ? name : "unnamed"));
    }
    void ClosePad(SDL_JoystickID id) {
        auto it = pads.find(id);
        if (it == pads.end()) return;
        SDL_GameControllerClose(it->second);
        pads.erase(it);
        Log::Write("gamepad disconnected");
    }

    // The keys and sticks held at the end of a poll.
    void ReadHeld(BackendEvents& out) {
        auto held = [&](SDL_Keycode k) { return keysHeld.count(k) > 0; };
        auto turn = [&](SDL_Keycode anticlockwise, SDL_Keycode clockwise) {
            return static_cast<int8_t>((held(anticlockwise) ? 1 : 0) - (held(clockwise) ? 1 : 0));
        };
        out.controls.turn[0] = turn(SDLK_a, SDLK_d);
        out.controls.turn[1] = turn(SDLK_LEFT, SDLK_RIGHT);
        for (auto& [id, pad] : pads) {
            const std::optional<Vec2> sticks[2] = {StickOf(pad, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY),
                                                    StickOf(pad, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY)};
            for (int i = 0; i < 2; ++i) {
                if (!sticks[i] || out.controls.stick[i]) continue;
                out.controls.stick[i] = sticks[i];
                if (!paused) out.device = InputDevice::Pad;
            }
        }
    }

    // While a field has the keyboard, keys edit it and do not play: Backspace and Enter outside a
    // composition (inside one they belong to the input method), Ctrl+V or Shift+Insert paste, and
    // Escape, F11 and F12 keep their meanings. True when the key was the field's.
    bool TextKey(const SDL_KeyboardEvent& k, BackendEvents& out) {
        const SDL_Keycode sym = k.keysym.sym;
        switch (sym) {
            case SDLK_ESCAPE: case SDLK_AC_BACK: case SDLK_F11: case SDLK_F12: return false;
            case SDLK_BACKSPACE:
                if (!composing) Erase(out.text);
                return true;
            case SDLK_RETURN: case SDLK_KP_ENTER:
                if (!composing && !k.repeat) out.text.submitted = true;
                return true;
            default: break;
        }
        const bool paste = (sym == SDLK_v && (k.keysym.mod & KMOD_CTRL)) || (sym == SDLK_INSERT && (k.keysym.mod & KMOD_SHIFT));
        if (paste && !k.repeat && SDL_HasClipboardText()) {
            char* clip = SDL_GetClipboardText();
            if (clip) out.text.typed += clip;
            SDL_free(clip);
        }
        return true;
    }
    bool textOn = false;
    bool composing = false;  // the input method holds uncommitted text

    void Key(const SDL_KeyboardEvent& k, BackendEvents& out) {
        const SDL_Keycode sym = k.keysym.sym;
        if (k.type == SDL_KEYUP) {
            keysHeld.erase(sym);
            return;
        }
        if (textOn && TextKey(k, out)) return;
        auto move = [&](UiMove m) {
            out.controls.moves.push_back({m, InputDevice::Keys});
            out.device = InputDevice::Keys;
        };
        // Held arrows repeat as focus moves; everything else acts once per press.
        switch (sym) {
            case SDLK_UP: move(UiMove::Up); break;
            case SDLK_DOWN: move(UiMove::Down); break;
            case SDLK_LEFT: move(UiMove::Left); break;
            case SDLK_RIGHT: move(UiMove::Right); break;
            default: break;
        }
        if (k.repeat) return;
        keysHeld.insert(sym);
        switch (sym) {
            case SDLK_a:
            case SDLK_d: out.device = InputDevice::Keys; break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER: move(UiMove::Press); break;
            case SDLK_SPACE: PinOrRelease(out); break;
            case SDLK_ESCAPE:
            case SDLK_AC_BACK:
                out.back = true;  // the game decides: pause, close a pop-up, or quit from the menu
                out.device = InputDevice::Keys;
                break;
            case SDLK_F11: ToggleFullScreen(); break;
            case SDLK_F12: screenshotAsked = true; break;  // taken once the events are read
            default: break;
        }
    }
    bool screenshotAsked = false;

    void PadButton(const SDL_ControllerButtonEvent& b, BackendEvents& out) {
        out.device = InputDevice::Pad;
        switch (b.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_UP: out.controls.moves.push_back({UiMove::Up, InputDevice::Pad}); break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out.controls.moves.push_back({UiMove::Down, InputDevice::Pad}); break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out.controls.moves.push_back({UiMove::Left, InputDevice::Pad}); break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out.controls.moves.push_back({UiMove::Right, InputDevice::Pad}); break;
            case SDL_CONTROLLER_BUTTON_A: out.controls.moves.push_back({UiMove::Press, InputDevice::Pad}); break;
            case SDL_CONTROLLER_BUTTON_B:
            case SDL_CONTROLLER_BUTTON_BACK:
            case SDL_CONTROLLER_BUTTON_START: out.back = true; break;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out.controls.letGo = true; break;
            default: break;
        }
    }

    // Fingers held when the window loses the input are cancelled, since their lift goes elsewhere.
    void CancelFingers(BackendEvents& out) {
        for (const auto& [key, id] : fingers.down()) out.touches.push_back({id, TouchEvent::Kind::Cancel, lastPosition(id)});
        fingers.Clear();
        positions.clear();
    }
    std::map<int64_t, Vec2> positions;  // last reported position per finger number
    Vec2 lastPosition(int64_t id) const {
        auto it = positions.find(id);
        return it == positions.end() ? Vec2{} : it->second;
    }
    // Both weapon ends with one mouse: while the left button holds an end, the right button (or
    // Space) pins it: its finger stays down where it is, as if a finger were left on the screen,
    // and the cursor is free to grab the other end. With nothing held, it lifts every pin, and
    // lets go of the ends the keys or a pad hold.
    void PinOrRelease(BackendEvents& out) {
        if (fingers.Find(kMouseKey) >= 0) {
            fingers.Rekey(kMouseKey, {kPinDevice, nextPin++});
            return;
        }
        std::vector<FingerIds::Key> pins;
        for (const auto& [key, id] : fingers.down())
            if (key.first == kPinDevice) pins.push_back(key);
        for (const auto& key : pins) {
            const int64_t id = fingers.Release(key);
            const auto at = positions.find(id);
            Touch(id, TouchEvent::Kind::Up, at != positions.end() ? at->second : Vec2{}, out);
        }
        out.controls.letGo = true;
    }
    int64_t nextPin = 0;

    void Touch(int64_t id, TouchEvent::Kind kind, Vec2 p, BackendEvents& out) {
        if (id < 0) return;
        if (kind == TouchEvent::Kind::Up || kind == TouchEvent::Kind::Cancel) positions.erase(id);
        else positions[id] = p;
        out.touches.push_back({id, kind, p});
    }

    // Draws the live scene straight into the window's play area. Bars around it are cleared
    // black; the area gets the camera's background colour only when the scene's first picture
    // (the game's backdrop) does not already cover it opaquely.
    void DrawScene() {
        list.Clear();
        CollectWorld(list);
        CollectUi(list);
        if (fixed() && DrawFixed()) return;
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetViewport(renderer, nullptr);
        const Color& bg = Camera::background;
        bool bars = area.width != outputWidth || area.height != outputHeight;
        bool covered = drawer->Covers(list, area.width, area.height);
        if (bars) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        } else if (!covered) {
            SDL_SetRenderDrawColor(renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
            SDL_RenderClear(renderer);
        }
        SDL_Rect areaRect{area.x, area.y, area.width, area.height};
        SDL_RenderSetViewport(renderer, &areaRect);
        if (bars && !covered) {
            SDL_SetRenderDrawColor(renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
            SDL_Rect whole{0, 0, area.width, area.height};
            SDL_RenderFillRect(renderer, &whole);
        }
        drawer->Draw(list, area.width, area.height);
    }

    // Desktop full screen on and off. Leaving it gives the window back the size it had, which a
    // window manager would do but a bare display (a virtual one) does not.
    bool FullScreen() const { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }
    void ToggleFullScreen() {
        const bool full = FullScreen();
        if (!full) {
            SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
            SDL_GetWindowPosition(window, &windowedX, &windowedY);
        }
        if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            Log::Warn(std::string("full screen could not be changed (") + SDL_GetError() + ")");
            return;
        }
        if (full && windowedWidth > 0 && windowedHeight > 0) SDL_SetWindowSize(window, windowedWidth, windowedHeight);
        Layout();
        Log::Write(std::string(full ? "windowed " : "full screen ") + std::to_string(windowWidth) + "x" +
                   std::to_string(windowHeight) + ", play area " + std::to_string(area.width) + "x" +
                   std::to_string(area.height));
    }
    int windowedWidth = 0, windowedHeight = 0, windowedX = 0, windowedY = 0;

    // A fixed play area: the scene is drawn at its size into a texture, which is scaled into the
    // window's play area. False when the renderer has no such textures (then it is drawn as usual).
    bool DrawFixed() {
        if (!target || targetWidth != fixedWidth || targetHeight != fixedHeight) {
            DropTarget();
            target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, fixedWidth, fixedHeight);
            if (!target) {
                Log::Warn(std::string("no texture for a fixed play area (") + SDL_GetError() + "); drawing at the window's size");
                fixedWidth = fixedHeight = 0;
                return false;
            }
            targetWidth = fixedWidth;
            targetHeight = fixedHeight;
        }
        SDL_SetRenderTarget(renderer, target);
        SDL_RenderSetViewport(renderer, nullptr);
        const Color& bg = Camera::background;
        SDL_SetRenderDrawColor(renderer, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        SDL_RenderClear(renderer);
        drawer->Draw(list, fixedWidth, fixedHeight);
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect areaRect{area.x, area.y, area.width, area.height};
        SDL_RenderCopy(renderer, target, nullptr, &areaRect);
        return true;
    }

    // Keeps to the target frame rate; with a matching vsync the display already does.
    void WaitForSlot() {
        int fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
        double period = 1.0 / fps;
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(window);
        bool minimised = (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
        bool vsyncPaces = vsync && !minimised && display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 &&
                          std::abs(mode.refresh_rate - fps) <= 2;
        // A shorter slot lets vsync set the pace while still catching a driver that does not block.
        if (vsyncPaces) period *= 0.9;
        double now = Now();
        if (now < nextSlot) {
            // Sleeping may end a little late; the next slot is counted from this one, so the
            // rate does not drift.
            std::this_thread::sleep_for(std::chrono::duration<double>(nextSlot - now));
            now = nextSlot;
        }
        nextSlot = (now - nextSlot > period) ? now + period : nextSlot + period;
    }
};

// With no display SDL falls back to a driver that draws nowhere, and the game would run unseen
// for ever. That is only right when the player asked for such a driver by name.
static bool NoDisplayAskedFor() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const std::string current = driver;
    if (current != "offscreen" && current != "dummy") return true;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && std::string(asked).find(current) != std::string::npos) return true;
    Log::Error("no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset or unreachable); "
               "run with --headless, or set SDL_VIDEODRIVER=" + current + " to draw without one");
    return false;
}

std::unique_ptr<SdlBackend> SdlBackend::Create() {
    // A mouse drag must arrive once: as mouse events only, and real touches as finger events only.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The close button arrives as a window event only, so a game can ask before it ends; a quit
    // event (a signal, the session ending) still ends at once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("no video (") + SDL_GetError() + ")");
        return nullptr;
    }
    if (!NoDisplayAskedFor()) {
        SDL_Quit();
        return nullptr;
    }
    // Gamepads are welcome but not needed: the game plays on without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warn(std::string("no gamepad support (") + SDL_GetError() + ")");
    // The desktop's preferred languages, most preferred first, for a first launch's language.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::vector<std::string> preferred;
        for (SDL_Locale* l = locales; l->language; ++l)
            preferred.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : ""));
        SDL_free(locales);
        Device::SetPreferredLocales(std::move(preferred));
    }
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    Impl& s = *b->impl_;
    s.imageInit = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!s.imageInit) Log::Warn(std::string("PNG loading unavailable (") + IMG_GetError() + "); sprites draw as placeholders");
    s.ttfInit = TTF_Init() == 0;
    if (!s.ttfInit) Log::Error(std::string("font system unavailable (") + TTF_GetError() + "); texts are not drawn");

    int w = kDefaultWidth, h = kDefaultHeight;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h - 64) {
        h = std::max(320, (usable.h - 64) / 2 * 2);
        w = h / 2;
    }
    // On a high-density display the window is drawn at its real pixel size (Layout reads both).
    s.window = SDL_CreateWindow("Meteorward", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        Log::Error(std::string("no window (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_SetWindowMinimumSize(s.window, 180, 360);
    if (SDL_Surface* icon = IMG_Load((Resources::AssetDir() + "/icon.png").c_str())) {
        SDL_SetWindowIcon(s.window, icon);
        SDL_FreeSurface(icon);
    } else {
        Log::Warn(std::string("window icon not loaded (") + IMG_GetError() + ")");
    }
#ifdef __EMSCRIPTEN__
    // In a page the canvas's pixels are its CSS size times the device pixel ratio, and only the
    // WebGL renderer draws all of them (the software one fills the window's CSS size). Without
    // WebGL the window is made again at CSS pixels, so the picture still fills the page.
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) {
        Log::Warn(std::string("no WebGL (") + SDL_GetError() + "); drawing at the page's CSS pixels");
        SDL_DestroyWindow(s.window);
        s.window = SDL_CreateWindow("Meteorward", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE);
        if (!s.window) {
            Log::Error(std::string("no window (") + SDL_GetError() + ")");
            return nullptr;
        }
    }
#else
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool driverChosen = chosen && *chosen;
    if (!driverChosen && !GpuPossible()) {
        // The window's surface goes to the display as it is, without OpenGL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        Log::Write("no GPU here (no render node in /dev/dri); drawing with the software renderer");
    } else {
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (s.renderer && RasterisesOnCpu()) {
        // OpenGL without a GPU: SDL's own renderer blitting into the window's surface costs far
        // less CPU than a software rasteriser running shaders, unless the player chose a driver.
        const std::string gl = GlRendererName();
        if (!driverChosen) {
            SDL_DestroyRenderer(s.renderer);
            // The window's surface goes to the display as it is, not through OpenGL again.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
            Log::Write("OpenGL renders on the CPU (" + gl + "); drawing with the software renderer");
        }
    }
#endif
    if (!s.renderer) {
        Log::Warn(std::string("no accelerated renderer (") + SDL_GetError() + "); using the software renderer");
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!s.renderer) {
        Log::Error(std::string("no renderer (") + SDL_GetError() + ")");
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(s.renderer, SDL_BLENDMODE_BLEND);
    SDL_StopTextInput();
    s.drawer = std::make_unique<DrawListRenderer>(s.renderer);
    s.mixer = std::make_unique<MixAudioDevice>();
    s.Layout();
    // A desktop is played with the mouse until something else is used (a touch screen's first
    // touch, a key, a pad); a page on a phone starts out as a touch screen.
    Input::NoteDevice(TouchScreenFirst() ? InputDevice::Touch : InputDevice::Mouse);
    if (!Image::spriteSize) {
        Image::spriteSize = [](const std::string& sprite, int) -> std::optional<Vec2> {
            const SpriteInfo& info = SpriteCatalog::Get(sprite);
            return Vec2{static_cast<float>(info.width), static_cast<float>(info.height)};
        };
    }
    Log::Write("window " + std::to_string(w) + "x" + std::to_string(h) + ", renderer " + (info.name ? info.name : "?") +
               (s.vsync ? " with vsync" : " without vsync") + ", play area " + std::to_string(s.area.width) + "x" +
               std::to_string(s.area.height));
    return b;
}

SdlBackend::SdlBackend() : impl_(std::make_unique<Impl>()) {}
SdlBackend::~SdlBackend() = default;

AudioDevice& SdlBackend::audio() { return *impl_->mixer; }

void SdlBackend::Poll(BackendEvents& out) {
    Impl& s = *impl_;
    s.Layout();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: out.close = true; break;  // the game may ask first
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:  // a browser tab put in the background
                    case SDL_WINDOWEVENT_FOCUS_LOST: s.SetPaused(true, out); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_FOCUS_GAINED: s.SetPaused(false, out); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: s.Layout(); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                s.Key(e.key, out);
                break;
            case SDL_TEXTINPUT:
                if (!s.textOn) break;
                out.text.typed += e.text.text;
                s.composing = false;
                out.device = InputDevice::Keys;
                break;
            case SDL_TEXTEDITING:
                if (!s.textOn) break;
                out.text.composed = true;
                out.text.composing = e.edit.text;
                s.composing = e.edit.text[0] != 0;
                break;
            case SDL_CONTROLLERDEVICEADDED: s.OpenPad(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: s.ClosePad(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN: s.PadButton(e.cbutton, out); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                out.device = InputDevice::Mouse;
                if (e.button.button == SDL_BUTTON_RIGHT) {
                    s.PinOrRelease(out);
                    break;
                }
                if (e.button.button != SDL_BUTTON_LEFT) break;
                s.Touch(s.fingers.Acquire(kMouseKey), TouchEvent::Kind::Down,
                        s.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), out);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (s.fingers.Find(kMouseKey) >= 0) out.device = InputDevice::Mouse;
                s.Touch(s.fingers.Find(kMouseKey), TouchEvent::Kind::Move,
                        s.FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)), out);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                s.Touch(s.fingers.Release(kMouseKey), TouchEvent::Kind::Up,
                        s.FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), out);
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                out.device = InputDevice::Mouse;
                out.scroll += e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, already seen as mouse events
                FingerIds::Key key{e.tfinger.touchId, e.tfinger.fingerId};
                Vec2 p = s.FromNormalised(e.tfinger.x, e.tfinger.y);
                out.device = InputDevice::Touch;
                if (e.type == SDL_FINGERDOWN) s.Touch(s.fingers.Acquire(key), TouchEvent::Kind::Down, p, out);
                else if (e.type == SDL_FINGERMOTION) s.Touch(s.fingers.Find(key), TouchEvent::Kind::Move, p, out);
                else s.Touch(s.fingers.Release(key), TouchEvent::Kind::Up, p, out);
                break;
            }
            case SDL_RENDER_DEVICE_RESET:
                // Every texture is gone; they are loaded again as they are drawn.
                s.drawer->Reset();
                s.DropTarget();
                break;
            case SDL_RENDER_TARGETS_RESET:
                s.DropTarget();
                break;
            default:
                break;
        }
    }
    s.ReadHeld(out);
    if (s.screenshotAsked) {
        s.screenshotAsked = false;
        TakeScreenshot();
    }
}

double SdlBackend::FrameSeconds() {
    Impl& s = *impl_;
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = s.lastFrame ? static_cast<double>(now - s.lastFrame) / static_cast<double>(SDL_GetPerformanceFrequency())
                            : 1.0 / 60.0;
    s.lastFrame = now;
    return dt;
}

void SdlBackend::Present() {
    Impl& s = *impl_;
    s.Layout();
    s.DrawScene();
    SDL_RenderPresent(s.renderer);
#ifndef __EMSCRIPTEN__
    s.WaitForSlot();  // in a page the browser's display refresh sets the pace
#endif
}

void SdlBackend::SetTextInput(bool on, Rect area) {
    Impl& s = *impl_;
    s.textOn = on;
    s.composing = false;
    if (!on) {
        SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
        mw_web_text_input(0, 0, 0, 0, 0);
#endif
        return;
    }
    // The field's rectangle in window coordinates, for the input method's candidate list.
    const float sx = static_cast<float>(std::max(s.windowWidth, 1)) / static_cast<float>(std::max(s.outputWidth, 1));
    const float sy = static_cast<float>(std::max(s.windowHeight, 1)) / static_cast<float>(std::max(s.outputHeight, 1));
    const Vec2 topLeft = s.area.ToWindow({area.x, area.y + area.height});
    SDL_Rect r{static_cast<int>(topLeft.x * sx), static_cast<int>(topLeft.y * sy), static_cast<int>(area.width * sx),
               static_cast<int>(area.height * sy)};
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
#ifdef __EMSCRIPTEN__
    mw_web_text_input(1, r.x, r.y, r.w, r.h);  // a phone's keyboard shows only for a page's own input
#endif
}

void SdlBackend::FixPlayArea(int width, int height) {
    Impl& s = *impl_;
    if (width == s.fixedWidth && height == s.fixedHeight) return;
    s.fixedWidth = width > 0 && height > 0 ? width : 0;
    s.fixedHeight = width > 0 && height > 0 ? height : 0;
    s.Layout();
}

SdlBackend::FrameStats SdlBackend::lastFrameStats() const {
    const DrawListRenderer::Stats& d = impl_->drawer->stats();
    return {static_cast<int>(impl_->list.commands.size()), d.drawCalls, d.textureChanges};
}

void SdlBackend::ResizeWindow(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
    // The window system answers asynchronously; give it a moment so the next poll sees the size.
    SDL_PumpEvents();
    SDL_Delay(50);
}

void SdlBackend::PressKey(const std::string& name) {
    SendKey(name, true);
    SendKey(name, false);
}

void SdlBackend::SendKey(const std::string& name, bool down) {
    const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
    if (key == SDLK_UNKNOWN) {
        Log::Warn("no key named " + name);
        return;
    }
    for (Uint32 type : {down ? SDL_KEYDOWN : SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = SDL_GetWindowID(impl_->window);
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
}

void SdlBackend::TypeText(const std::string& text) {
    constexpr size_t kChunk = sizeof(SDL_TextInputEvent::text) - 1;
    for (size_t at = 0; at < text.size();) {
        size_t n = std::min(kChunk, text.size() - at);
        while (at + n < text.size() && n > 0 && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) --n;
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = SDL_GetWindowID(impl_->window);
        std::memcpy(e.text.text, text.data() + at, n);
        SDL_PushEvent(&e);
        at += n;
    }
}

void SdlBackend::ComposeText(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = SDL_GetWindowID(impl_->window);
    std::memcpy(e.edit.text, text.data(), std::min(text.size(), sizeof(e.edit.text) - 1));
    e.edit.length = static_cast<Sint32>(text.size());
    SDL_PushEvent(&e);
}

WindowPlacement SdlBackend::Placement() const {
    const Impl& s = *impl_;
    WindowPlacement p;
    p.fullScreen = s.FullScreen();
    if (p.fullScreen && s.windowedWidth > 0) {
        p = {s.windowedX, s.windowedY, s.windowedWidth, s.windowedHeight, true};
        return p;
    }
    SDL_GetWindowPosition(s.window, &p.x, &p.y);
    SDL_GetWindowSize(s.window, &p.width, &p.height);
    return p;
}

void SdlBackend::Restore(const WindowPlacement& p) {
    Impl& s = *impl_;
    int w = p.width, h = p.height, x = p.x, y = p.y;
    SDL_Rect usable{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(s.window));
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        w = std::min(w, usable.w);
        h = std::min(h, usable.h);
    }
    // A place on no display (one unplugged since) would hide the window: centre it instead.
    bool seen = false;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect b{};
        if (SDL_GetDisplayBounds(d, &b) == 0 && x < b.x + b.w - 32 && x + w > b.x + 32 && y >= b.y - 8 && y < b.y + b.h - 32)
            seen = true;
    }
    if (!seen) x = y = SDL_WINDOWPOS_CENTERED;
    SDL_SetWindowSize(s.window, w, h);
    SDL_SetWindowPosition(s.window, x, y);
    SDL_PumpEvents();
    if (p.fullScreen && !s.FullScreen()) s.ToggleFullScreen();
    s.Layout();
    Log::Write("window placed at " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
               std::to_string(h) + (p.fullScreen ? ", full screen" : ""));
}

void SdlBackend::TakeScreenshot() {
    ++Screenshots::taken;
    Screenshots::lastPath.clear();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string folder = Screenshots::kFolder;
    // Two pictures in one second get a number after the time.
    std::string name = folder + "/meteorward-" + stamp + ".png";
    for (int n = 2; Storage::Exists(name) && n < 100; ++n) name = folder + "/meteorward-" + stamp + "-" + std::to_string(n) + ".png";
    const std::optional<std::string> path = Storage::PathOf(name);
    if (!Storage::MakeFolder(folder) || !path) {
        Log::Warn("screenshot not saved: no data folder to keep it in");
        return;
    }
    if (SaveScreenshot(*path)) Screenshots::lastPath = *path;
}

bool SdlBackend::SaveScreenshot(const std::string& path) {
    Impl& s = *impl_;
    // What was presented may be gone from the back buffer, so the scene (unchanged since the last
    // frame) is drawn again and read back before it is shown.
    s.Layout();
    s.DrawScene();
    SDL_RenderSetViewport(s.renderer, nullptr);
    SDL_Rect rect{s.area.x, s.area.y, s.area.width, s.area.height};
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot && SDL_RenderReadPixels(s.renderer, &rect, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The play area is opaque; what the read-back leaves in alpha is not part of the picture.
        for (int y = 0; y < shot->h; ++y) {
            auto* row = static_cast<Uint8*>(shot->pixels) + y * shot->pitch;
            for (int x = 0; x < shot->w; ++x) row[x * 4 + 3] = 255;
        }
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (ok) Log::Write("screenshot saved: " + path);
    else Log::Warn("screenshot failed: " + path + " (" + SDL_GetError() + ")");
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace mw
