/*
 * Checks the command line at two levels: ParseOptions turns a list of arguments into options or an
 * error text, and Main turns such a list into an exit status and output. The lists start at the
 * first flag, with no program name. Bad arguments go through both, which ties each message to
 * status 2.
 */
#include <gtest/gtest.h>

#include <iostream>

#include "app/App.h"
#include "app/Options.h"
#include "engine/Version.h"
#include "support/StreamCapture.h"

namespace mw {
namespace {

TEST(OptionsTest, ReadsEveryFlag) {
    ParseResult r = ParseOptions({"--headless", "--seed", "7", "--scene", "1", "--autoplay", "--game-seconds", "12.5",
                                  "--data-dir", "/tmp/x", "--screenshot", "a.png", "--verbose", "--fast-forward", "90"});
    // Ends the test on a parse error, since gameSeconds and fastForward are dereferenced further
    // down.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.scene, 1);
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_DOUBLE_EQ(*r.options.gameSeconds, 12.5);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.screenshot, "a.png");
    EXPECT_TRUE(r.options.verbose);
    EXPECT_DOUBLE_EQ(*r.options.fastForward, 90);
}

TEST(OptionsTest, BadInputIsRejectedWithExitStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A missing value (--record) and an empty one (--replay "") have different messages. "nan" is
    // text the C library's number parsers accept, so it has to be refused explicitly.
    for (const Case& c : std::vector<Case>{{{"--fly"}, "unknown option '--fly'"},
                                           {{"--seed"}, "--seed needs a value"},
                                           {{"--seed", "x1"}, "--seed takes a whole number"},
                                           {{"--scene", "-1"}, "--scene takes a scene number"},
                                           {{"--game-seconds", "nan"}, "--game-seconds takes a number"},
                                           {{"--game-seconds", "-3"}, "--game-seconds takes a number"},
                                           {{"--fast-forward", "soon"}, "--fast-forward takes a number"},
                                           {{"--record"}, "--record needs a value"},
                                           {{"--replay", ""}, "--replay needs a file name"},
                                           {{"--record", "a", "--replay", "b"}, "cannot be used together"}}) {
        ParseResult r = ParseOptions(c.args);
        // The message need only be part of the error; an empty error fails too.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        // Keeps Main's complaints out of the test log. googletest allows one stderr capture at a
        // time, so each pass must end its own before the next begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Main(c.args), 2);
        testing::internal::GetCapturedStderr();
    }
}

TEST(OptionsTest, VersionIsPrintedAndNothingRuns) {
    ASSERT_TRUE(ParseOptions({"--version"}).options.version);
    test::StreamCapture out(std::cout);
    // --version wins over --headless, and the exact comparison fails if a run prints anything more
    // to std::cout.
    EXPECT_EQ(Main({"--version", "--headless"}), 0);
    EXPECT_EQ(out.text(), std::string("meteorward ") + kGameVersion + "\n");
}

TEST(OptionsTest, UnknownSceneExitsWithTwo) {
    test::StreamCapture err(std::cerr);
    // Unlike the -1 above, 99 is a well-formed number that merely has no scene.
    EXPECT_EQ(Main({"--headless", "--scene", "99"}), 2);
    EXPECT_NE(err.text().find("there is no scene 99"), std::string::npos);
}

}  // namespace
}  // namespace mw
