// A board server that also serves the web build's folder, and answers pages on other origins:
// the files it serves and the ones it must not, their types and caching, the game's settings
// beside the page, and the CORS headers for listed origins only.
#include "board/RawClient.h"
#include "support/BoardStores.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace board::test {
namespace {

using namespace std::chrono_literals;
using mw::test::BoardProcess;
using mw::test::ReadSettings;
using mw::test::ScratchDir;
namespace fs = std::filesystem;

struct Reply {
    int status = 0;
    std::string head, body;
    // Matches the name exactly, case included, between a line end and a colon with a space, and
    // takes the first match. The 4 added to the name's length skips those two line-end characters,
    // the colon and the space: for "Vary" the value begins 8 characters after the match. An absent
    // header and an empty one both give an empty string, so use Has to tell them apart.
    std::string Header(const std::string& name) const {
        size_t at = head.find("\r\n" + name + ": ");
        if (at == std::string::npos) return {};
        at += name.size() + 4;
        return head.substr(at, head.find("\r\n", at) - at);
    }
    bool Has(const std::string& name) const { return head.find("\r\n" + name + ": ") != std::string::npos; }
};

// Makes the parent folders first, so tests can name nested paths freely. Binary mode keeps the
// bytes as given, and the unnamed stream closes at the end of its statement, so the file is
// complete when this returns.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// SetUp only lays out the files. Each test calls StartWith with its own settings before anything
// else that needs the server, because server is null and codes is empty until then.
class WebFrontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The page's folder, a secret beside it, and links in and out of it.
        Write(dir.path.string() + "/dist/index.html", "<!doctype html>page");
        // The length is given because the literal begins with a zero byte; without it the string
        // would end there and the file would be empty.
        Write(dir.path.string() + "/dist/meteorward.wasm", std::string("\0asm", 4));
        Write(dir.path.string() + "/dist/manifest.webmanifest", "{}");
        Write(dir.path.string() + "/dist/sw.js", "// worker");
        // The one visible file with a long hexadecimal part in its name. The first test expects it
        // to be cached for a year (31536000 s is 365 days) as immutable, while the plainly named
        // files get no-cache.
        Write(dir.path.string() + "/dist/fonts/unifont.0123456789abcdef.otf", "font");
        Write(dir.path.string() + "/dist/fonts/.hidden", "hidden");
        // The two copies differ in size and content, so a reply's body shows which one was sent.
        // The .gz holds plain text, not real gzip data, which is enough because no test unpacks
        // it.
        Write(dir.path.string() + "/dist/big.data", std::string(300000, 'x'));
        Write(dir.path.string() + "/dist/big.data.gz", "packed");
        // Lies next to dist, not in it. Its text is the word that the refused replies are searched
        // for.
        Write(dir.path.string() + "/secret.txt", "secret");
        fs::create_directories(dir.path.string() + "/dist/empty");
        // This link leads out of dist and must be refused. The next one is relative to its own
        // folder, so it resolves to dist/index.html and must be served.
        fs::create_symlink(dir.path.string() + "/secret.txt", dir.path.string() + "/dist/out.txt");
        fs::create_symlink("index.html", dir.path.string() + "/dist/in.html");
    }
    // The boards are made before the server starts, and their codes are read from the settings
    // that NewBoards returns. The extra text is appended to the store's settings, so it must be
    // whole lines, each with its line end.
    void StartWith(const std::string& extra) {
        server = std::make_unique<BoardProcess>(dir.path, StoreSettings(StoreKind::Sqlite, dir.path) + extra);
        codes = ReadSettings(server->NewBoards());
        ASSERT_EQ(codes.count("public_code"), 1u);
        ASSERT_GT(server->Start(), 0) << server->Log();
    }
    // Writes the request by hand so that targets such as "/../secret.txt" reach the server exactly
    // as spelled, with no client tidying them first. Each line in headers must bring its own line
    // end, since the blank line that closes the head is added straight after. Every call uses a
    // new connection.
    Reply Ask(const std::string& method, const std::string& target, const std::string& headers = {}) {
        RawClient client(server->port());
        client.Send(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                    headers + "\r\n");
        std::string all = client.Read(5s);
        Reply reply;
        size_t end = all.find("\r\n\r\n");
        if (all.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return reply;
        // "HTTP/1.1 " is 9 characters long, so the three digits of the code start at index 9.
        reply.status = std::stoi(all.substr(9, 3));
        // Keeps the line end of the last header, so that Header finds an end for that value too.
        // The body starts after all four separator characters.
        reply.head = all.substr(0, end + 2);
        reply.body = all.substr(end + 4);
        return reply;
    }

    // Declared before server, so it is destroyed after it: the process object goes first, then the
    // folder it was given.
    ScratchDir dir;
    std::unique_ptr<BoardProcess> server;
    std::map<std::string, std::string> codes;
};

TEST_F(WebFrontTest, ServesThePageFilesAndNothingOutsideTheFolder) {
    StartWith("web_root = dist\n");
    const struct Case {
        const char* target;
        int status;
        const char* type;   // for a 200
        const char* cache;  // for a 200
    } cases[] = {
        {"/", 200, "text/html; charset=utf-8", "no-cache"},
        {"/index.html?args=--scene%201", 200, "text/html; charset=utf-8", "no-cache"},
        {"/meteorward.wasm", 200, "application/wasm", "no-cache"},
        {"/manifest.webmanifest", 200, "application/manifest+json", "no-cache"},
        {"/sw.js", 200, "text/javascript; charset=utf-8", "no-cache"},
        {"/fonts/unifont.0123456789abcdef.otf", 200, "font/otf", "public, max-age=31536000, immutable"},
        {"/%66onts/unifont.0123456789abcdef.otf", 200, "font/otf", "public, max-age=31536000, immutable"},
        {"/in.html", 200, "text/html; charset=utf-8", "no-cache"},
        {"/../secret.txt", 404, "", ""},
        {"/fonts/../../secret.txt", 404, "", ""},
        {"/%2e%2e/secret.txt", 404, "", ""},
        {"/fonts%2F..%2F..%2Fsecret.txt", 404, "", ""},
        {"/fonts%5C..%5C..%5Csecret.txt", 404, "", ""},
        {"/./index.html", 404, "", ""},
        {"//index.html", 404, "", ""},
        {"/out.txt", 404, "", ""},
        {"/fonts/.hidden", 404, "", ""},
        {"/fonts/", 404, "", ""},
        {"/empty", 404, "", ""},
        {"/nothing.js", 404, "", ""},
        {"/index.html%00.txt", 404, "", ""},
        {"/bad%zzescape", 404, "", ""},
    };
    // Refused targets are checked only for their status and for not carrying the secret's text;
    // the type and cache columns are left empty for them.
    for (const Case& c : cases) {
        Reply reply = Ask("GET", c.target);
        EXPECT_EQ(reply.status, c.status) << c.target << "\n" << reply.head;
        if (c.status != 200) {
            EXPECT_EQ(reply.body.find("secret"), std::string::npos) << c.target;
            continue;
        }
        EXPECT_EQ(reply.Header("Content-Type"), c.type) << c.target;
        EXPECT_EQ(reply.Header("Cache-Control"), c.cache) << c.target;
    }
    EXPECT_EQ(Ask("GET", "/").body, "<!doctype html>page");
    // Compared as four bytes with an explicit length, so the leading zero byte counts.
    EXPECT_EQ(Ask("GET", "/meteorward.wasm").body, std::string("\0asm", 4));

    // HEAD gives the head alone; nothing else may be asked of a file.
    Reply head = Ask("HEAD", "/index.html");
    EXPECT_EQ(head.status, 200);
    // The length of "<!doctype html>page", 15 + 4 characters: HEAD reports the size GET would
    // send.
    EXPECT_EQ(head.Header("Content-Length"), "19");
    EXPECT_EQ(head.body, "");
    EXPECT_EQ(Ask("POST", "/index.html", "Content-Length: 0\r\n").status, 405);
    EXPECT_EQ(Ask("DELETE", "/index.html").status, 405);

    // The boards answer under their base as before.
    EXPECT_EQ(Ask("GET", "/lb/").body, "ok");
    EXPECT_EQ(Ask("GET", "/lb/" + codes["public_code"] + "/pipe/").status, 200);
    EXPECT_EQ(Ask("GET", "/lb/nothing").status, 404);
}

TEST_F(WebFrontTest, SendsThePackedCopyToClientsThatTakeItAndAnswersUnchangedFilesShort) {
    StartWith("web_root = dist\n");
    Reply plain = Ask("GET", "/big.data");
    EXPECT_EQ(plain.body.size(), 300000u);
    // Sent with the unpacked copy as well, so a cache knows that the answer depends on what the
    // client accepts.
    EXPECT_EQ(plain.Header("Vary"), "Accept-Encoding");
    EXPECT_FALSE(plain.Has("Content-Encoding"));
    Reply packed = Ask("GET", "/big.data", "Accept-Encoding: br, gzip\r\n");
    EXPECT_EQ(packed.body, "packed");
    EXPECT_EQ(packed.Header("Content-Encoding"), "gzip");
    // The type belongs to big.data, not to the .gz file whose bytes were sent.
    EXPECT_EQ(packed.Header("Content-Type"), "application/octet-stream");
    // In HTTP a quality of 0 means "not acceptable", so finding the word gzip in the header is not
    // enough to send the packed copy.
    EXPECT_FALSE(Ask("GET", "/big.data", "Accept-Encoding: gzip;q=0\r\n").Has("Content-Encoding"));

    const std::string tag = plain.Header("ETag");
    ASSERT_FALSE(tag.empty());
    Reply again = Ask("GET", "/big.data", "If-None-Match: " + tag + "\r\n");
    EXPECT_EQ(again.status, 304);
    EXPECT_EQ(again.body, "");
    EXPECT_EQ(Ask("GET", "/big.data", "If-None-Match: \"other\"\r\n").status, 200);
}

TEST_F(WebFrontTest, TheGamesSettingsAreWrittenByNewBoardsAndServedBesideThePage) {
    // Made before StartWith, because the NewBoards call in there writes the settings file into
    // this folder.
    fs::create_directories(dir.path.string() + "/deploy");
    // A verified server's boards: the file says so as the printed settings do.
    StartWith("web_root = dist\nonline_ini = deploy/online.ini\nverified = yes\n");
    std::ifstream file(dir.path.string() + "/deploy/online.ini");
    const std::string printed((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Here "printed" is the text of the file, while codes came from what NewBoards returned. They
    // are compared as parsed settings.
    EXPECT_EQ(ReadSettings(printed), codes);
    EXPECT_EQ(ReadSettings(printed)["verified"], "yes");
    Reply served = Ask("GET", "/online.ini");
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.body, printed);
    EXPECT_EQ(served.Header("Cache-Control"), "no-cache");
    // The server hands the file out, yet other users of the machine get no read permission on it.
    EXPECT_EQ(fs::status(dir.path.string() + "/deploy/online.ini").permissions() & fs::perms::others_read,
              fs::perms::none);

    // A second run keeps the file the page already uses.
    std::string second = server->NewBoards("http://127.0.0.1/lb/");
    EXPECT_NE(second, printed);
    EXPECT_EQ(Ask("GET", "/online.ini").body, printed);
}

TEST_F(WebFrontTest, OnlyListedOriginsMayReadTheBoards) {
    StartWith("web_root = dist\ncors_origins = http://game.example:8080, https://other.example\n");
    const std::string pipe = "/lb/" + codes["public_code"] + "/pipe/";
    const std::string listed = "Origin: http://game.example:8080\r\n";

    Reply read = Ask("GET", pipe, listed);
    EXPECT_EQ(read.status, 200);
    EXPECT_EQ(read.Header("Access-Control-Allow-Origin"), "http://game.example:8080");
    EXPECT_EQ(read.Header("Vary"), "Origin");
    // A refusal is readable too, so the page shows the board's reason rather than "no connection".
    Reply refused = Ask("GET", "/lb/" + std::string(24, '0') + "/pipe/", listed);
    // A code of 24 zeros names no board here, hence the 403; the CORS header must still be there.
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.Header("Access-Control-Allow-Origin"), "http://game.example:8080");

    // In turn: another port, the literal origin "null", a listed origin with more text after it,
    // and no Origin header at all. The match must therefore be on the whole origin. The board
    // still answers 200, since it is the browser that withholds an answer lacking the allow
    // header, and Vary stays so that a cache does not reuse this answer for a listed origin.
    for (const char* stranger : {"Origin: http://game.example:8081\r\n", "Origin: null\r\n",
                                 "Origin: http://game.example:8080.evil\r\n", ""}) {
        Reply other = Ask("GET", pipe, stranger);
        EXPECT_EQ(other.status, 200) << stranger;
        EXPECT_FALSE(other.Has("Access-Control-Allow-Origin")) << stranger;
        EXPECT_EQ(other.Header("Vary"), "Origin") << stranger;
    }

    // The preflight of a replay's POST: answered for a listed origin only.
    const std::string replay = "/lb/" + codes["private_code"] + "/replay/a/1/x";
    Reply preflight = Ask("OPTIONS", replay, listed + "Access-Control-Request-Method: POST\r\n"
                                                      "Access-Control-Request-Headers: content-type\r\n");
    EXPECT_EQ(preflight.status, 204);
    EXPECT_EQ(preflight.Header("Access-Control-Allow-Origin"), "http://game.example:8080");
    EXPECT_NE(preflight.Header("Access-Control-Allow-Methods").find("POST"), std::string::npos);
    EXPECT_EQ(preflight.Header("Access-Control-Allow-Headers"), "Content-Type");
    Reply strange = Ask("OPTIONS", replay, "Origin: http://elsewhere.example\r\n"
                                           "Access-Control-Request-Method: POST\r\n");
    // From an unlisted origin, OPTIONS is refused as a method and not answered as a preflight.
    EXPECT_EQ(strange.status, 405);
    EXPECT_FALSE(strange.Has("Access-Control-Allow-Origin"));
    // The page's own files are same-origin: no CORS headers there.
    EXPECT_FALSE(Ask("GET", "/", listed).Has("Access-Control-Allow-Origin"));
}

TEST_F(WebFrontTest, WithoutSettingsNoFileIsServedAndNoOriginIsAllowed) {
    StartWith("");
    EXPECT_EQ(Ask("GET", "/index.html").status, 404);
    Reply read = Ask("GET", "/lb/" + codes["public_code"] + "/pipe/", "Origin: http://game.example\r\n");
    EXPECT_EQ(read.status, 200);
    EXPECT_FALSE(read.Has("Access-Control-Allow-Origin"));
    // With no origins listed the answer does not depend on the origin, so Vary is not sent either.
    EXPECT_FALSE(read.Has("Vary"));
}

TEST_F(WebFrontTest, AMissingWebRootStopsTheServerWithAReason) {
    // Built directly instead of through StartWith, which asserts that the server starts.
    BoardProcess bad(dir.path, "web_root = no-such-folder\n");
    EXPECT_EQ(bad.Start(), -1);
    bad.Kill(SIGKILL);  // the log is whole once its reader has ended
    EXPECT_NE(bad.Log().find("web_root"), std::string::npos) << bad.Log();
}

}  // namespace
}  // namespace board::test
