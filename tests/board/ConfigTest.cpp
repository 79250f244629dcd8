// The server's settings file: the README's example as printed, comments, a byte-order mark, and
// errors that say which line, key and value are wrong.
#include "board/Config.h"

#include <gtest/gtest.h>

#include "support/DocBlock.h"

namespace board {
namespace {

// Feeds settings text to ParseConfig and checks either the fields of the Config it returns or the
// message it leaves in the error string when it returns nothing. The first test takes its text
// from the README, so a change to that example or to the parser that sets them at odds fails here;
// the others use small tables or a single line of text.
TEST(BoardConfig, TheReadmeExampleLoadsAsPrinted) {
    const std::string example = mw::test::FencedBlockAfter("README.md", "for example `board.ini`");
    ASSERT_NE(example.find("store = sqlite"), std::string::npos) << example;
    std::string error;
    std::optional<Config> config = ParseConfig(example, error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->listen, "0.0.0.0");
    EXPECT_EQ(config->port, 8080);
    EXPECT_EQ(config->store, "sqlite");
    EXPECT_EQ(config->sqlitePath, "board.sqlite3");
}

// Each text sets one key, and the other expected field is its default: port 8080 or base "/lb/". A
// "#" starts a comment only at a line's start or after a blank, so "/a#b/" stays whole.
TEST(BoardConfig, CommentsFollowABlankAndAByteOrderMarkIsSkipped) {
    const struct Case {
        const char* name;
        std::string text;
        int port;
        std::string base;
    } cases[] = {
        {"byte-order mark", "\xEF\xBB\xBFport = 9000\n", 9000, "/lb/"},
        {"# after a space", "port = 9000 # the public port\n", 9000, "/lb/"},
        {"; after a tab", "port = 9000\t; the public port\n", 9000, "/lb/"},
        {"# inside a value stays", "base = /a#b/\n", 8080, "/a#b/"},
        {"whole-line comments and CRLF", "# one\r\n  ; two\r\nport=1\r\n", 1, "/lb/"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<Config> config = ParseConfig(c.text, error);
        ASSERT_TRUE(config) << c.name << ": " << error;
        EXPECT_EQ(config->port, c.port) << c.name;
        EXPECT_EQ(config->base, c.base) << c.name;
    }
}

TEST(BoardConfig, ErrorsNameTheLineTheKeyAndTheValue) {
    const struct Case {
        std::string text;
        const char* says;
    } cases[] = {
        {"port = eighty  # comment\n", "line 1: bad value for port: \"eighty\""},
        {"\nstore = mysql\n", "line 2: bad value for store: \"mysql\""},
        {"threads = 0\n", "bad value for threads: \"0\""},
        {"verify_lease = 0\n", "bad value for verify_lease: \"0\""},
        {"colour = blue\n", "unknown key \"colour\""},
        {"just words\n", "expected key = value, not \"just words\""},
        {"base = lb\n", "base must start and end with \"/\", not \"lb\""},
        {"tls_cert = a.pem\n", "tls_cert and tls_key go together"},
        {"cors_origins = *\n", "bad value for cors_origins: \"*\""},
        {"cors_origins = https://game.example/\n", "bad value for cors_origins"},
        {"cors_origins = https://Game.example\n", "bad value for cors_origins"},
        {"cors_origins = https://a.example, game.example\n", "bad value for cors_origins"},
        {"web_root = dist\nbase = /\n", "web_root needs a base other than \"/\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseConfig(c.text, error)) << c.text;
        // Only a part of the message has to match, so a case may leave out the line number or the
        // value.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A comma with a space and a lone tab both separate entries, and the list keeps the order of the
// text. Ports and a bracketed IPv6 host come through unchanged.
TEST(BoardConfig, CorsOriginsAreAListOfExactOrigins) {
    std::string error;
    std::optional<Config> config =
        ParseConfig("cors_origins = https://game.example, http://127.0.0.1:8080\thttp://[::1]:9\n", error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->corsOrigins,
              (std::vector<std::string>{"https://game.example", "http://127.0.0.1:8080", "http://[::1]:9"}));
}

}  // namespace
}  // namespace board
