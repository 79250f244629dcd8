// Runs the game's command line in this process and returns the result line it printed, without
// the wall clock's figure, so two runs of the same game compare equal.
#pragma once

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "support/StreamCapture.h"

namespace mw::test {

inline std::string ResultLine(const std::vector<std::string>& args) {
    std::string out;
    {
        StreamCapture cout(std::cout);
        EXPECT_EQ(Main(args), 0);
        out = cout.text();
    }
    const size_t at = out.find(" wall_seconds=");
    if (at != std::string::npos) out.erase(at, out.find(' ', at + 1) - at);
    return out;
}

}  // namespace mw::test
