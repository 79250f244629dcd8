// What the desktop sees of the window: the icon the window manager shows, and which drivers the
// process loaded to draw it.
#include "engine/Runtime.h"
#include "engine/sdl/SdlBackend.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
// X11's headers define None, Success and others as macros: they come after every header of ours.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace mw::test {
namespace {

// The window manager gets the game's icon, and without a GPU no OpenGL driver is loaded at all.
TEST(WindowDesktop, TheWindowHasItsIconAndNoGlStackWithoutAGpu) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Runtime::ResetAll();
    std::unique_ptr<SdlBackend> backend = SdlBackend::Create();
    ASSERT_NE(backend, nullptr) << "no window could be opened";
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info)) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(XGetWindowProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), 0,
                                 LONG_MAX, False, XA_CARDINAL, &type, &format, &count, &after, &data),
              Success);
    ASSERT_NE(data, nullptr) << "no _NET_WM_ICON";
    const auto* words = reinterpret_cast<const unsigned long*>(data);
    ASSERT_GE(count, 2u);
    EXPECT_EQ(words[0], 64u);
    EXPECT_EQ(words[1], 64u);
    EXPECT_EQ(count, 2u + 64u * 64u);
    int opaque = 0;
    // Each pixel is 0xAARRGGBB in a long (sign-extended where longs are wider).
    for (unsigned long i = 2; i < count; ++i) opaque += ((words[i] & 0xffffffffUL) >> 24) == 0xff;
    EXPECT_GT(opaque, 64 * 64 / 4) << "the icon is mostly transparent";
    XFree(data);

    std::error_code ec;
    bool gpu = false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) gpu = gpu || !entry.path().empty();
    if (!gpu) {
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);)
            for (const char* gl : {"_dri.so", "libLLVM", "libGLX_mesa", "libgallium"})
                EXPECT_EQ(line.find(gl), std::string::npos) << line;
    }
    backend.reset();
}

}  // namespace
}  // namespace mw::test
