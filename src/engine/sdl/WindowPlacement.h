// Where the window was and how large, and whether it filled the screen: kept in the data folder
// when the game ends and given back at the next start. A short text file, "x y width height
// full", read tolerantly: anything else starts the window as a first start does.
//
// Contract: window backend only, main thread. Load and Save go through Storage and never throw: a
// file that does not read is logged and ignored, a failed save is logged and the game goes on.
// Decode refuses any value outside the window sizes a screen can have, so a damaged file cannot
// open a window off every screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mw {

struct WindowPlacement {
    static constexpr std::string_view kFileName = "window.txt";

    int x = 0, y = 0, width = 0, height = 0;  // the windowed place, in screen pixels
    bool fullScreen = false;

    static std::string Encode(const WindowPlacement& p);
    // Nothing for text that is not one placement of a usable size.
    static std::optional<WindowPlacement> Decode(std::string_view text);
    // The kept placement, when there is one that reads.
    static std::optional<WindowPlacement> Load();
    static void Save(const WindowPlacement& p);

    bool operator==(const WindowPlacement&) const = default;
};

}  // namespace mw
