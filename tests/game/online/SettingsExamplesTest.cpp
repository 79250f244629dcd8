// The game's online settings as people write them: the documented example exactly as printed,
// inline comments, a byte-order mark, and a path that is not a regular file.
#include "game/online/OnlineSettings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <future>

#include "engine/Log.h"
#include "game/online/OnlineFixture.h"
#include "support/DocBlock.h"

namespace mw::test {
namespace {

// Passes settings text to OnlineSettings::Parse and a path to OnlineSettings::LoadCurrent, then
// checks the parsed fields or the log. Each parse is asserted before its fields are read, and
// `why` is printed if it fails. The pipe test loads on a second thread, because a load that waits
// for a writer would otherwise hang the run.
TEST(OnlineSettingsText, TheDocumentedExampleLoadsAsPrinted) {
    const std::string example = FencedBlockAfter("docs/online.md", "## Deployment settings");
    // Stops with the extracted block printed, so a changed document is told apart from a parser
    // that refuses it.
    ASSERT_NE(example.find("url = "), std::string::npos) << example;
    std::string why;
    auto s = OnlineSettings::Parse(example, why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(s->webURL, "http://scores.example.org:8080/lb/");
    EXPECT_EQ(s->id, "Pilot");
    EXPECT_DOUBLE_EQ(s->timeoutSeconds, 10);
    EXPECT_TRUE(s->isTestAd);
}

TEST(OnlineSettingsText, InlineCommentsAndAByteOrderMark) {
    const std::string codes = "url = http://a.example/lb/\nprivate_code = " + kWriteCode +
                              "\npublic_code = " + kReadCode + "\nprivate_code_speed = " + kWriteCode +
                              "\npublic_code_speed = " + kReadCode + "\n";
    // `Ace#1` has no blank before the `#`, so all of it is the name; `Pilot  # my name` loses the
    // comment and the blanks before it.
    const struct Case {
        const char* name;
        std::string text;
        std::string id;
    } cases[] = {
        {"comment after the name", codes + "id = Pilot  # my name\n", "Pilot"},
        {"; after a tab", codes + "id = Pilot\t; my name\n", "Pilot"},
        {"# inside the name stays", codes + "id = Ace#1\n", "Ace#1"},
        {"byte-order mark", "\xEF\xBB\xBF" + codes + "id = Pilot\n", "Pilot"},
    };
    for (const Case& c : cases) {
        std::string why;
        auto s = OnlineSettings::Parse(c.text, why);
        ASSERT_TRUE(s) << c.name << ": " << why;
        EXPECT_EQ(s->id, c.id) << c.name;
    }
}

TEST(OnlineSettingsText, APipeIsRefusedWithoutWaitingForAWriter) {
    const std::filesystem::path fifo =
        std::filesystem::temp_directory_path() / ("mw-online-fifo-" + std::to_string(getpid()));
    // mkfifo fails if the path exists, so a leftover under the same process id has to go first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    LogCapture log;
    auto loading = std::async(std::launch::async, [&] { OnlineSettings::LoadCurrent(fifo.string()); });
    const bool returned = loading.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    // O_NONBLOCK makes this open fail at once when no reader is there, so the test itself cannot
    // block.
    if (!returned) close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // let a blocked reader go
    loading.wait();
    std::filesystem::remove(fifo);
    EXPECT_TRUE(returned) << "reading the settings waited on a pipe";
    EXPECT_FALSE(OnlineSettings::Current());
    EXPECT_EQ(log.Count("is not a file"), 1);
}

}  // namespace
}  // namespace mw::test
