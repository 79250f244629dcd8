// The log's file stays within its bound while keeping the newest lines, and the terminal level
// keeps information lines off standard error without losing them from the file.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>

#include "engine/Log.h"
#include "support/TestFolder.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string rather than an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test an empty folder of its own. The log's file and terminal level belong to the
// whole process, so TearDown closes the one and resets the other, and it does so before the folder
// is deleted.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::TestFolder("mw_log_");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        Log::CloseFile();
        Log::SetTerminalLevel(Log::Level::Info);
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(LogTest, FileIsRotatedAtItsBoundAndKeepsTheNewestLines) {
    fs::path file = dir / "game.log";
    // A file left by an earlier run, already over the bound, is moved aside on opening.
    std::ofstream(file) << std::string(500, 'x') << "\n";
    // The file holds 501 bytes and the bound is 400, so opening alone must already move it aside.
    ASSERT_TRUE(Log::OpenFile(file.string(), 400));
    EXPECT_TRUE(fs::exists(dir / "game.log.1"));
    // The text alone comes to more than 1400 bytes, over three times the bound, so the file is
    // rotated several times and the x lines in "game.log.1" are replaced.
    for (int i = 0; i < 50; ++i) Log::Write("line number " + std::to_string(i) + " of the test run");
    Log::Warn("the last line");
    // Closed before the sizes are taken, so that they cover everything written.
    Log::CloseFile();
    EXPECT_LE(fs::file_size(file), 400u);
    EXPECT_LE(fs::file_size(dir / "game.log.1"), 400u);
    std::string now = ReadAll(file);
    EXPECT_NE(now.find("warning the last line\n"), std::string::npos) << now;
    EXPECT_EQ(ReadAll(dir / "game.log.1").find("xxx"), std::string::npos) << "the first rotation is long gone";
}

TEST_F(LogTest, TerminalLevelHidesInformationButTheFileHasEverything) {
    ASSERT_TRUE(Log::OpenFile((dir / "game.log").string()));
    Log::SetTerminalLevel(Log::Level::Warning);
    testing::internal::CaptureStderr();
    Log::Write("*** S A V E ***");
    Log::Warn("sound 'x' not found");
    Log::Error("no renderer");
    std::string err = testing::internal::GetCapturedStderr();
    // An exact comparison: the information line is absent, and the terminal lines carry neither a
    // time nor a level word.
    EXPECT_EQ(err, "sound 'x' not found\nno renderer\n");
    Log::CloseFile();
    std::string file = ReadAll(dir / "game.log");
    EXPECT_NE(file.find("*** S A V E ***"), std::string::npos);
    // Level words are padded to one width, so "error" is followed by three spaces where "warning"
    // has one.
    EXPECT_NE(file.find("error   no renderer"), std::string::npos);
}

TEST_F(LogTest, FileLinesCarryTheTimeTheyWereWritten) {
    ASSERT_TRUE(Log::OpenFile((dir / "game.log").string()));
    const std::time_t before = std::time(nullptr);
    Log::Write("first");
    Log::Warn("second");
    const std::time_t after = std::time(nullptr);
    Log::CloseFile();
    std::istringstream lines(ReadAll(dir / "game.log"));
    // Only the part up to the seconds is captured, as the parsing below reads no more. An
    // information line has eight spaces where the others have their level word.
    const std::regex form(R"((\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)\.\d{3}[+-]\d{4} (        first|warning second))");
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, form)) << line;
        std::tm written{};
        std::istringstream(m[1].str()) >> std::get_time(&written, "%Y-%m-%dT%H:%M:%S");
        // Leaves it to mktime to find out whether summer time applies; the 0 from the initialiser
        // would claim that it does not.
        written.tm_isdst = -1;
        const std::time_t at = std::mktime(&written);
        // The file's time is cut to whole seconds, so a second of slack is allowed on either side.
        EXPECT_GE(at, before - 1) << line;
        EXPECT_LE(at, after + 1) << line;
    }
    // Without this, an empty file would pass, since the loop would check nothing.
    EXPECT_EQ(count, 2);
}

TEST_F(LogTest, AnUnopenableFileIsReportedAndLoggingGoesOn) {
    LogCapture capture;
    // The folders on this path do not exist, and opening a log does not create them.
    EXPECT_FALSE(Log::OpenFile((dir / "no" / "such" / "folder.log").string()));
    EXPECT_TRUE(capture.Contains("log file cannot be opened"));
    Log::Write("still logging");
    EXPECT_TRUE(capture.Contains("still logging"));
}

}  // namespace
}  // namespace mw
