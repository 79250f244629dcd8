// The kept window placement: what reads as one, and everything that starts the window as new.
#include "engine/sdl/WindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace mw {
namespace {

// One row of the table: a text for Decode and the result it must give, where nullopt means the
// whole text is refused.
struct PlacementCase {
    const char* name;
    const char* text;
    std::optional<WindowPlacement> want;
};
// Found by gtest through argument-dependent lookup, so a failure shows the case name instead of
// the raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class WindowPlacementText : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementText, ReadsAPlacementOrNothing) { EXPECT_EQ(WindowPlacement::Decode(GetParam().text), GetParam().want); }

// The case name becomes part of the test name, so it must be unique here and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, WindowPlacementText,
    ::testing::Values(PlacementCase{"Windowed", "40 30 540 1080 0\n", WindowPlacement{40, 30, 540, 1080, false}},
                      PlacementCase{"FullScreenOnALeftDisplay", "-1900 0 600 1200 1", WindowPlacement{-1900, 0, 600, 1200, true}},
                      PlacementCase{"Empty", "", std::nullopt}, PlacementCase{"TooSmall", "0 0 100 100 0", std::nullopt},
                      PlacementCase{"FlagNotABoolean", "0 0 540 1080 2", std::nullopt},
                      PlacementCase{"TrailingWords", "0 0 540 1080 0 extra", std::nullopt},
                      PlacementCase{"HugeNumbers", "0 0 540 99999999999 0", std::nullopt},
                      PlacementCase{"Words", "left top wide tall", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Uses a negative x and a set flag, so losing either the sign or the full-screen state would break
// the equality.
TEST(WindowPlacement, WhatIsWrittenReadsBack) {
    const WindowPlacement p{-12, 345, 506, 900, true};
    EXPECT_EQ(WindowPlacement::Decode(WindowPlacement::Encode(p)), p);
}

}  // namespace
}  // namespace mw
