/*
 * Converts a window placement to and from one line of five numbers, and keeps that line in a file
 * through Storage. Load passes what it reads through Decode, which accepts a placement whole or
 * not at all, so callers never get a partly filled one.
 */
#include "engine/sdl/WindowPlacement.h"

#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "engine/device/Storage.h"

namespace mw {

namespace {
// Far larger than any screen: a number past it is not a window's.
constexpr int kLimit = 100000;
// Smaller sizes are refused, not enlarged.
constexpr int kMinWidth = 180, kMinHeight = 360;
}  // namespace

std::string WindowPlacement::Encode(const WindowPlacement& p) {
    return std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.width) + " " +
           std::to_string(p.height) + " " + (p.fullScreen ? "1" : "0") + "\n";
}

std::optional<WindowPlacement> WindowPlacement::Decode(std::string_view text) {
    if (text.size() > 200) return std::nullopt;
    std::istringstream in{std::string(text)};
    WindowPlacement p;
    int full = 0;
    // A number too large for an int fails the extraction too, so it ends here.
    if (!(in >> p.x >> p.y >> p.width >> p.height >> full)) return std::nullopt;
    std::string rest;
    // Extraction skips white space, so Encode's final newline passes while a sixth word is
    // refused.
    if (in >> rest) return std::nullopt;
    if (full != 0 && full != 1) return std::nullopt;
    p.fullScreen = full == 1;
    // Negative places are valid, as a display left of or above the main one has them.
    for (int v : {p.x, p.y})
        if (v < -kLimit || v > kLimit) return std::nullopt;
    if (p.width < kMinWidth || p.height < kMinHeight || p.width > kLimit || p.height > kLimit) return std::nullopt;
    return p;
}

std::optional<WindowPlacement> WindowPlacement::Load() {
    std::vector<uint8_t> bytes;
    // With no file yet, this returns before anything is logged.
    if (!Storage::Exists(kFileName) || !Storage::ReadFile(kFileName, bytes)) return std::nullopt;
    std::optional<WindowPlacement> p = Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!p) Log::Write("window placement in " + std::string(kFileName) + " does not read; the window starts as new");
    return p;
}

void WindowPlacement::Save(const WindowPlacement& p) {
    const std::string text = Encode(p);
    if (!Storage::WriteFile(kFileName, std::string_view(text)))
        Log::Write("window placement not kept: " + std::string(kFileName) + " could not be written");
}

}  // namespace mw
