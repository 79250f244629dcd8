// Runs the game's command line in this process and returns the result line it printed, without
// the wall clock's figure, so two runs of the same game compare equal.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"

namespace mw::test {

inline std::string ResultLine(const std::vector<std::string>& args) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(Main(args), 0);
    std::string out = testing::internal::GetCapturedStdout();
    const size_t at = out.find(" wall_seconds=");
    if (at != std::string::npos) out.erase(at, out.find(' ', at + 1) - at);
    return out;
}

}  // namespace mw::test
