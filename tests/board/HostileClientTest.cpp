// The server's HTTP front against clients that do not play fair: slow, idle, oversized, many
// connections from one address, methods that must not change anything, pipelining, a stop with
// all of them attached, and its own TLS.
#include "board/RawClient.h"
#include "support/BoardStores.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

namespace board::test {
namespace {

using namespace std::chrono_literals;
using mw::test::BoardProcess;
using mw::test::ReadSettings;
using mw::test::ResidentKb;
using mw::test::ScratchDir;

// Moves on by one character after a match, so overlapping matches count too: "aa" is in "aaa"
// twice.
int CountOf(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
}

class HostileClientTest : public ::testing::Test {
protected:
    void SetUp() override { StartWith(""); }
    // Apart from SetUp so that TlsTest can start the server with more settings. A failed assertion
    // here returns to SetUp, and gtest then does not run the test body.
    void StartWith(const std::string& extra) {
        server = std::make_unique<BoardProcess>(dir.path, StoreSettings(StoreKind::Sqlite, dir.path) + extra);
        codes = ReadSettings(server->NewBoards());
        ASSERT_EQ(codes.count("private_code"), 1u);
        ASSERT_GT(server->Start(), 0) << server->Log();
    }
    // HTTP/1.1 keeps a connection open unless told otherwise, so several of these can be joined
    // into one pipelined write.
    std::string Request(const std::string& method, const std::string& path) {
        return method + " /lb/" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    }
    // One request on a fresh connection from `from`; the whole answer, or what came within 1 s.
    std::string Ask(const std::string& method, const std::string& path,
                    const char* from = "127.0.0.1") {
        RawClient client(server->port(), from);
        client.Send(Request(method, path));
        // Read hands back what the client has gathered since it connected, so a later call
        // replaces `answer` with a longer text instead of the next piece.
        std::string answer = client.Read(1s, "\r\n\r\n");
        size_t length = answer.find("Content-Length: ");
        size_t bodyAt = answer.find("\r\n\r\n");
        // An answer to HEAD may name a Content-Length but has no body, so waiting for those bytes
        // would be in vain.
        if (method != "HEAD" && length != std::string::npos && bodyAt != std::string::npos) {
            // 4 skips the blank line and 16 is the length of "Content-Length: ". With the blank
            // line at 80 and a length of 2, the answer is whole at 86 bytes.
            size_t want = bodyAt + 4 + std::stoul(answer.substr(length + 16));
            while (answer.size() < want && !client.ClosedWithin(0ms)) answer = client.Read(1s);
        }
        return answer;
    }
    // The path's parts come back as a ranking line: "/add/first/5/1/x" is listed as
    // "first|5|1|x|".
    std::string AddPath(const std::string& name, int score) {
        return codes["private_code"] + "/add/" + name + "/" + std::to_string(score) + "/1/x";
    }
    std::string PipePath() { return codes["public_code"] + "/pipe/"; }

    ScratchDir dir;
    std::unique_ptr<BoardProcess> server;
    std::map<std::string, std::string> codes;
};

TEST_F(HostileClientTest, SlowAndIdleClientsHoldUpNobodyAndAreClosedOnTime) {
    const int port = server->port();
    std::vector<std::unique_ptr<RawClient>> idle;
    // 24 connections from either address, below the 32 that one address may hold, so that bound
    // does not close them before the idle limit can.
    for (int i = 0; i < 48; ++i)
        idle.push_back(std::make_unique<RawClient>(port, i % 2 ? "127.0.0.2" : "127.0.0.3"));
    // Slow clients: a request head that grows by one byte every 300 ms and never ends.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 16; ++i) {
        slow.push_back(std::make_unique<RawClient>(port, "127.0.0.4"));
        slow.back()->Send("GET /lb/ HTTP/1.1\r\nHost: x\r\nX-Slow: ");
    }
    std::atomic<bool> dripping{true};
    // Starts once `slow` is filled and is joined before `slow` goes away. Send touches just the
    // descriptor, while ClosedWithin changes what Read has stored, so both threads can use one
    // client.
    std::thread drip([&] {
        while (dripping) {
            // The short limit keeps a client whose socket takes no more from holding up the
            // others' bytes.
            for (auto& c : slow) c->Send("a", 10ms);
            std::this_thread::sleep_for(300ms);
        }
    });
    // One starting point for both deadlines below, so the waits share a single time span instead
    // of adding up over 64 connections.
    const auto attached = std::chrono::steady_clock::now();

    for (int i = 0; i < 5; ++i) {
        auto asked = std::chrono::steady_clock::now();
        std::string answer = Ask("GET", "");
        // rfind from position 0 can match only at the start, so a result of 0 means the answer
        // begins with this text.
        EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << "request " << i << ": " << answer;
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 500ms) << "request " << i;
    }
    // A connection that sends nothing is closed within about 2 s; a head that never ends within
    // about 5 s, however steadily it drips.
    int idleOpen = 0, slowOpen = 0;
    for (auto& c : idle) idleOpen += !c->ClosedWithin(std::chrono::duration_cast<std::chrono::milliseconds>(attached + 3s - std::chrono::steady_clock::now()));
    for (auto& c : slow) slowOpen += !c->ClosedWithin(std::chrono::duration_cast<std::chrono::milliseconds>(attached + 6500ms - std::chrono::steady_clock::now()));
    dripping = false;
    drip.join();
    EXPECT_EQ(idleOpen, 0);
    EXPECT_EQ(slowOpen, 0);
    EXPECT_EQ(Ask("GET", "").rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(HostileClientTest, OversizedHeadsAreRefusedEarlyAndCostNoMemory) {
    const long before = ResidentKb(server->pid());
    // A failed reading here would make the growth measured below meaningless.
    ASSERT_GT(before, 0);
    // Four clients each try to push a head of 16 MB of small header lines.
    std::string line = "X-Pad: aaaaaaaaaaaaaaaaaaaaaaaa\r\n";
    std::string block;
    while (block.size() < 64 * 1024) block += line;
    std::vector<std::thread> pushers;
    std::atomic<size_t> accepted{0};
    std::atomic<int> refused{0};
    for (int i = 0; i < 4; ++i)
        pushers.emplace_back([&, i] {
            RawClient client(server->port(), i % 2 ? "127.0.0.7" : "127.0.0.8");
            client.Send("GET /lb/ HTTP/1.1\r\nHost: x\r\n");
            size_t sent = 0;
            // 256 blocks of a little over 64 KB come to about 16 MB.
            for (int k = 0; k < 256; ++k) {
                size_t n = client.Send(block, 200ms);
                sent += n;
                // A block not taken whole within 200 ms means the server has stopped reading or
                // has closed, so pushing ends there.
                if (n < block.size()) break;
            }
            accepted += sent;
            std::string answer = client.Read(2s);
            // A server that closes with bytes still unread can make the kernel reset the
            // connection, and the 431 is then lost on the way; an empty answer therefore counts as
            // a refusal too.
            refused += answer.rfind("HTTP/1.1 431", 0) == 0 || answer.empty();
        });
    for (std::thread& t : pushers) t.join();
    EXPECT_EQ(refused.load(), 4);
    // The kernel's socket buffers take some of it; the server itself never keeps more than a
    // few KB of any head.
    EXPECT_LT(accepted.load(), 4u * 4 * 1024 * 1024);
    // In KB, so 16 MB for the four heads together; a server that kept the 64 MB they try to send
    // would be far over it.
    EXPECT_LT(ResidentKb(server->pid()) - before, 16 * 1024);

    struct Case {
        const char* name;
        std::string head;
        const char* status;
    };
    // Left without its closing blank line, which the first case adds; with Host it holds 61 header
    // lines.
    std::string many = "GET /lb/ HTTP/1.1\r\nHost: x\r\n";
    for (int i = 0; i < 60; ++i) many += "X-" + std::to_string(i) + ": 1\r\n";
    const Case cases[] = {
        {"sixty header lines", many + "\r\n", "HTTP/1.1 431"},
        {"a target over 512 bytes", Request("GET", std::string(600, 'a')), "HTTP/1.1 414"},
        {"a head within its bounds", Request("GET", ""), "HTTP/1.1 200"},
    };
    for (const Case& c : cases) {
        RawClient client(server->port());
        client.Send(c.head);
        EXPECT_EQ(client.Read(1s, "\r\n").rfind(c.status, 0), 0u) << c.name;
    }
}

TEST_F(HostileClientTest, OnlyGetChangesABoardAndPipelinedRequestsAreAllAnswered) {
    EXPECT_EQ(Ask("HEAD", AddPath("ghost", 99)).rfind("HTTP/1.1 405", 0), 0u);
    EXPECT_EQ(Ask("POST", AddPath("ghost", 99)).rfind("HTTP/1.1 405", 0), 0u);
    EXPECT_EQ(Ask("HEAD", PipePath()).rfind("HTTP/1.1 200", 0), 0u);
    // The refused HEAD and POST must also have left no trace, which a status of 405 alone would
    // not show.
    std::string pipe = Ask("GET", PipePath());
    EXPECT_EQ(pipe.find("ghost"), std::string::npos) << pipe;

    // Three requests in one write: each is answered, in order, on the same connection.
    RawClient client(server->port());
    client.Send(Request("GET", AddPath("first", 5)) + Request("GET", AddPath("second", 7)) +
                Request("GET", PipePath()));
    // With its lower score "first" is listed below "second", so this text comes late in the third
    // answer and reading up to it takes in the other two.
    std::string answers = client.Read(2s, "first|5|");
    EXPECT_EQ(CountOf(answers, "HTTP/1.1 200"), 3) << answers;
    EXPECT_LT(answers.find("second|7|1|x|"), answers.find("first|5|1|x|")) << answers;
}

TEST_F(HostileClientTest, OneAddressGetsABoundedShareOfConnections) {
    std::vector<std::unique_ptr<RawClient>> crowd;
    for (int i = 0; i < 40; ++i) crowd.push_back(std::make_unique<RawClient>(server->port(), "127.0.0.5"));
    // A connect succeeds in the kernel before the server has decided on it, so the server gets
    // time to close the surplus. The wait stays well under the 2 s after which idle connections
    // are closed anyway.
    std::this_thread::sleep_for(300ms);
    int closed = 0;
    for (auto& c : crowd) closed += c->ClosedWithin(10ms);
    // Of 40 connections 32 may stay, so 8 are closed.
    EXPECT_EQ(closed, 40 - 32);
    // Asked while the crowd is still attached: the bound is counted per address, so another
    // address is served.
    EXPECT_EQ(Ask("GET", "", "127.0.0.6").rfind("HTTP/1.1 200", 0), 0u);
}

TEST_F(HostileClientTest, StopClosesEveryConnectionWithinASecond) {
    ASSERT_EQ(Ask("GET", AddPath("kept", 3)).rfind("HTTP/1.1 200", 0), 0u);
    std::vector<std::unique_ptr<RawClient>> attached;
    // 20 silent connections and 10 with half a head come from two addresses, both under the bound
    // of 32, so they are still attached when the stop comes.
    for (int i = 0; i < 20; ++i) attached.push_back(std::make_unique<RawClient>(server->port(), "127.0.0.9"));
    for (int i = 0; i < 10; ++i) {
        attached.push_back(std::make_unique<RawClient>(server->port(), "127.0.0.10"));
        attached.back()->Send("GET /lb/ HTTP/1.1\r\nX-Slow: a");
    }
    // A kept-alive connection that has been answered and stays open.
    attached.push_back(std::make_unique<RawClient>(server->port()));
    attached.back()->Send(Request("GET", ""));
    // Waits for the body, so the stop meets this connection after its answer and not in the middle
    // of it.
    attached.back()->Read(1s, "ok");

    EXPECT_TRUE(server->EndsWithin(SIGTERM, 1000ms));
    for (auto& c : attached) EXPECT_TRUE(c->ClosedWithin(100ms));
    // Starts again on the same store to show that the score added before the stop was kept; Ask
    // takes the port anew on each call.
    ASSERT_GT(server->Start(), 0) << server->Log();
    EXPECT_NE(Ask("GET", PipePath()).find("kept|3|1|x|"), std::string::npos);
}

class TlsTest : public HostileClientTest {
protected:
    // Replaces the base SetUp, so the certificate exists before the one server of this test
    // starts.
    void SetUp() override {
        if (std::system("command -v openssl >/dev/null && command -v curl >/dev/null") != 0)
            GTEST_SKIP() << "needs openssl and curl";
        std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost"
                           " -addext subjectAltName=IP:127.0.0.1 -keyout '" + (dir.path / "key.pem").string() +
                           "' -out '" + (dir.path / "cert.pem").string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0);
        StartWith("tls_cert = cert.pem\ntls_key = key.pem\n");
    }
    // Returns the body alone, without status or headers. The self-signed certificate is passed as
    // its own authority, and a failed handshake gives an empty string.
    std::string Curl(const std::string& url) {
        std::string command = "curl -s --max-time 5 --cacert '" + (dir.path / "cert.pem").string() +
                              "' '" + url + "'";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        char buffer[4096];
        size_t got;
        while (pipe && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
        if (pipe) pclose(pipe);
        return out;
    }
};

TEST_F(TlsTest, ServesHttpsWithItsOwnCertificateAndNothingInTheClear) {
    const std::string base = "https://127.0.0.1:" + std::to_string(server->port()) + "/lb/";
    EXPECT_NE(server->Log().find("listening on https://"), std::string::npos) << server->Log();
    EXPECT_EQ(Curl(base), "ok");
    EXPECT_EQ(Curl(base + AddPath("secure", 11)), "OK");
    EXPECT_EQ(Curl(base + PipePath()).rfind("secure|11|1|x|", 0), 0u);
    // Ask speaks plain HTTP to the TLS port; npos means that the answer does not begin with a 200.
    EXPECT_EQ(Ask("GET", "").rfind("HTTP/1.1 200", 0), std::string::npos);
}

}  // namespace
}  // namespace board::test
