// The longest ranking the server may be set to send is one the game reads whole.
#include "board/Config.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/PlayerName.h"

namespace board {
namespace {

TEST(BoardRankingLimit, MaxRowsStopsWhereTheClientsAnswerBoundWould) {
    std::string error;
    const std::string most = std::to_string(mw::names::kMaxRankingRows);
    auto config = ParseConfig("max_rows = " + most + "\n", error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->maxRows, static_cast<int>(mw::names::kMaxRankingRows));
    EXPECT_FALSE(ParseConfig("max_rows = " + std::to_string(mw::names::kMaxRankingRows + 1) + "\n", error));
    EXPECT_FALSE(ParseConfig("max_rows = 100000\n", error));
}

}  // namespace
}  // namespace board
