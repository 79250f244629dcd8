// HTTP requests against a loopback server: answers, errors, timeouts, size bound, dropped requests.
#include "engine/net/HttpRequest.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <chrono>
#include <memory>
#include <optional>
#include <cstdlib>
#include <string>
#include <thread>

namespace mw {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Letters, digits and the four marks - _ . ~ pass through, a space becomes a plus, and the other
// bytes in the table become % with two upper-case hex digits. A literal plus must therefore become
// %2B, or it would read back as a space. Text beyond ASCII is escaped byte by byte, so one
// two-byte character gives two escapes.
TEST(HttpEscape, Table) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    const Case cases[] = {
        {"", ""},
        {"abcXYZ0189", "abcXYZ0189"},
        {"-_.~", "-_.~"},
        {"a b  c", "a+b++c"},
        {"a+b", "a%2Bb"},
        {"|", "%7C"},
        {"/", "%2F"},
        {"&=?#%", "%26%3D%3F%23%25"},
        {":;,@!*'()[]$", "%3A%3B%2C%40%21%2A%27%28%29%5B%5D%24"},
        {"\n\t\x7f", "%0A%09%7F"},
        {"\xC3\xA9", "%C3%A9"},                                        // é
        {"\xE6\x97\xA5\xE6\x9C\xAC", "%E6%97%A5%E6%9C%AC"},            // 日本
        {"\xED\x95\x9C", "%ED%95%9C"},                                 // 한
        {"\xF0\x9F\x98\x80", "%F0%9F%98%80"},                          // an emoji
        {"player_Android OS 13", "player_Android+OS+13"},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpRequest::EscapeURL(c.text), c.escaped) << c.text;
}

// Polls like a frame loop would, for at most `limit`.
bool WaitDone(const HttpRequest& request, std::chrono::milliseconds limit = 5000ms) {
    // Measured on the steady clock, so a change of the system time cannot stretch or cut the wait.
    const auto end = Clock::now() + limit;
    while (!request.isDone() && Clock::now() < end) std::this_thread::sleep_for(1ms);
    // Asks once more instead of reporting how the loop ended, so a request that finishes right at
    // the limit still counts as done.
    return request.isDone();
}

// Runs a real HTTP server on a loopback port for each test, listening on a thread of its own. The
// handlers run outside the test's thread, which is why the state shared with them is atomic.
class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sends small answers at once instead of letting Nagle's algorithm hold them back, which
        // would blur the timed tests.
        server_.set_tcp_nodelay(true);
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("1500|9|name+here\n", "text/plain");
        });
        // Answers with the request target as it came over the wire, query included, so a test can
        // see exactly what the client sent.
        server_.Get(R"(/echo/.*)", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.target, "text/plain");
        });
        // The size of the body is chosen by the query: /big?n=1001 answers with 1001 bytes.
        server_.Get("/big", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'x'), "text/plain");
        });
        server_.Get("/teapot", [](const httplib::Request&, httplib::Response& res) {
            res.status = 418;
            res.set_content("short and stout", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ok", 301);
        });
        // Counts its start first, so a test can tell that the request has arrived, then holds the
        // answer until release_ is set. The five-second cap lets the handler end even when nobody
        // releases it.
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            ++slowStarted_;
            const auto end = Clock::now() + 5s;
            while (!release_ && Clock::now() < end) std::this_thread::sleep_for(2ms);
            res.set_content("late", "text/plain");
        });
        // Binding happens before the thread starts, so port_ is already known when Url builds an
        // address. The system picks the port, which keeps parallel test runs from colliding.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // listen_after_bind blocks its thread for as long as the server runs, so readiness has to
        // be polled from here.
        const auto end = Clock::now() + 5s;
        while (!server_.is_running() && Clock::now() < end) std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(server_.is_running());
    }
    void TearDown() override {
        // Must come before the stop and the join: a /slow handler still waiting would otherwise
        // hold up the shutdown until its own cap runs out.
        release_ = true;
        server_.stop();
        // There is no thread to join when SetUp gave up before starting it.
        if (thread_.joinable()) thread_.join();
        const auto end = Clock::now() + 5s;
        // The worker count belongs to the whole process, not to one request. It has to fall to
        // zero here, or a leftover worker would upset a later test that expects an exact number.
        while (HttpRequest::RunningWorkers() > 0 && Clock::now() < end)
            std::this_thread::sleep_for(1ms);
        EXPECT_EQ(HttpRequest::RunningWorkers(), 0);
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> release_{false};
    std::atomic<int> slowStarted_{0};
};

TEST_F(HttpRequestTest, SuccessGivesTheBody) {
    auto request = HttpRequest::Get(Url("/ok"));
    // Holds whether or not the worker has already finished, because a successful end leaves the
    // error empty too.
    EXPECT_EQ(request->error(), "") << "nothing is reported before the end";
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "1500|9|name+here\n");
}

TEST_F(HttpRequestTest, EscapedArgumentsReachTheServerUnchanged) {
    // Each argument is escaped on its own, so the slashes between them and the query keep their
    // meaning. The first becomes a+b%2Bc%7Cd%2Fe%26f, where the inner slash can no longer split
    // the path.
    const std::string path = "/echo/" + HttpRequest::EscapeURL("a b+c|d/e&f") + "/" +
                             HttpRequest::EscapeURL("\xE6\x97\xA5\xF0\x9F\x98\x80") + "?q=1+2";
    auto request = HttpRequest::Get(Url(path));
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->error(), "");
    // Comparing with the raw target shows that the client neither decodes the path nor escapes it
    // a second time.
    EXPECT_EQ(request->text(), path);
}

TEST_F(HttpRequestTest, StatusOutsideTwoHundredsIsAnErrorAndRedirectsAreNotFollowed) {
    // Had the redirect been followed, /moved would have ended with status 200 and the body of /ok
    // instead of 301 and an empty text.
    const struct {
        const char* path;
        int status;
        const char* body;  // the server's words, readable after the error
    } cases[] = {{"/nothing-here", 404, ""}, {"/teapot", 418, "short and stout"}, {"/moved", 301, ""}};
    for (const auto& c : cases) {
        auto request = HttpRequest::Get(Url(c.path));
        ASSERT_TRUE(WaitDone(*request)) << c.path;
        EXPECT_EQ(request->error(), "HTTP " + std::to_string(c.status)) << c.path;
        EXPECT_EQ(request->status(), c.status) << c.path;
        EXPECT_EQ(request->text(), c.body) << c.path;
    }
}

TEST_F(HttpRequestTest, PostSendsItsBodyAndARefusalKeepsOnlyTheStartOfItsReason) {
    // The server is already listening, so both routes must be in place before the first request
    // goes out.
    server_.Post("/take", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + " " + std::to_string(req.body.size()) + " " +
                            (req.body == std::string("\0\x01\xff", 3) + std::string(300000, 'r') ? "same" : "changed"),
                        "text/plain");
    });
    server_.Post("/refuse", [](const httplib::Request&, httplib::Response& res) {
        res.status = 422;
        res.set_content("replay refused: " + std::string(20000, 'x'), "text/plain");
    });
    // The explicit length 3 is needed because the data starts with a zero byte, which would
    // otherwise end the string at once. That byte and \xff also check that the body is sent as
    // binary data, not as text.
    auto take = HttpRequest::Post(Url("/take"), std::string("\0\x01\xff", 3) + std::string(300000, 'r'), {});
    auto refuse = HttpRequest::Post(Url("/refuse"), "x", {});
    ASSERT_TRUE(WaitDone(*take));
    ASSERT_TRUE(WaitDone(*refuse));
    EXPECT_EQ(take->error(), "");
    // With an empty third argument the body goes out as application/octet-stream. Its size is 3 +
    // 300000 = 300003 bytes.
    EXPECT_EQ(take->text(), "application/octet-stream 300003 same");
    EXPECT_EQ(refuse->error(), "HTTP 422");
    EXPECT_EQ(refuse->status(), 422);
    // The refusal is 16 + 20000 = 20016 bytes long, and the client keeps its first
    // kMaxErrorBodyBytes, so the readable reason survives at the front.
    EXPECT_EQ(refuse->text(), ("replay refused: " + std::string(20000, 'x')).substr(0, HttpRequest::kMaxErrorBodyBytes));
}

TEST_F(HttpRequestTest, SilentServerTimesOut) {
    const auto start = Clock::now();
    // The handler would hold its answer for up to five seconds, so only the client's own timeout
    // can end this request so early.
    auto request = HttpRequest::Get(Url("/slow"), {.timeoutSeconds = 0.3});
    ASSERT_TRUE(WaitDone(*request, 3000ms));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_EQ(request->error(), "timed out after 0.3 s");
    EXPECT_EQ(request->text(), "");
    // The lower bound leaves a little slack under 0.3 s for clock rounding. The upper one allows
    // for a busy machine, yet stays far below the five seconds of the handler.
    EXPECT_GE(seconds, 0.25);
    EXPECT_LT(seconds, 1.5);
}

TEST_F(HttpRequestTest, BodiesOverTheBoundAreErrors) {
    struct Case {
        size_t size;
        size_t bound;
        const char* error;
    };
    // The bound is inclusive: 1000 bytes pass a bound of 1000 and 1001 do not. The last two rows
    // check the same edge for the default of 1048576 bytes.
    const Case cases[] = {
        {1000, 1000, ""},
        {1001, 1000, "response larger than 1000 bytes"},
        {HttpRequest::kDefaultMaxBodyBytes, HttpRequest::kDefaultMaxBodyBytes, ""},
        {HttpRequest::kDefaultMaxBodyBytes + 1, HttpRequest::kDefaultMaxBodyBytes,
         "response larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        auto request = HttpRequest::Get(Url("/big?n=" + std::to_string(c.size)),
                                        {.timeoutSeconds = 5.0, .maxBodyBytes = c.bound});
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->error(), c.error) << c.size;
        // A body over the bound leaves no partial text behind, unlike an HTTP error status, which
        // keeps the start of the server's words.
        EXPECT_EQ(request->text().size(), *c.error ? 0u : c.size) << c.size;
    }
}

TEST_F(HttpRequestTest, DroppedRequestDoesNotBlockAndItsWorkerEnds) {
    auto request = HttpRequest::Get(Url("/slow"));
    // Waits until the handler has been entered, so the request is dropped while it is truly
    // waiting for an answer and not before it has connected.
    const auto end = Clock::now() + 5s;
    while (slowStarted_ == 0 && Clock::now() < end) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(slowStarted_, 1);
    EXPECT_EQ(HttpRequest::RunningWorkers(), 1);

    // The handler is still holding its answer here, so a destructor that waited for the worker
    // would far exceed the 50 ms.
    const auto start = Clock::now();
    request.reset();
    EXPECT_LT(Clock::now() - start, 50ms);

    // The worker outlives its request; once the answer comes it must end without using it.
    release_ = true;
    const auto workerEnd = Clock::now() + 5s;
    while (HttpRequest::RunningWorkers() > 0 && Clock::now() < workerEnd)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(HttpRequest::RunningWorkers(), 0);
}

TEST_F(HttpRequestTest, NothingListeningIsAConnectError) {
    // Finds a port without a listener: bind with port zero lets the system choose one, getsockname
    // tells which, and closing the socket frees it again. The socket never listens.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    const int freePort = ntohs(address.sin_port);
    ::close(probe);

    auto request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(freePort) + "/ok",
                                    {.timeoutSeconds = 2.0});
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->error(), "could not connect to 127.0.0.1:" + std::to_string(freePort));
}

// A raw TCP server that answers its one connection with `bytes`, `step` bytes every `every`,
// until the bytes run out, the client goes away or it is stopped.
class TrickleServer {
public:
    // bytes is called with the count sent so far and returns what follows from there; an empty
    // string ends the answer. It runs on the server's thread, so whatever it captures by reference
    // must outlive this object.
    TrickleServer(std::function<std::string(size_t)> bytes, size_t step, std::chrono::milliseconds every)
        : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        // Known only after bind, and set before the thread starts, so a caller can build the URL
        // as soon as the constructor returns.
        port = ntohs(address.sin_port);
        ::listen(listener_, 1);
        thread_ = std::thread([this, bytes = std::move(bytes), step, every] {
            const int client = ::accept(listener_, nullptr, nullptr);
            // This is the way out when Stop shuts the listener down before a client has connected.
            if (client < 0) return;
            for (size_t sent = 0; !stop_;) {
                const std::string chunk = bytes(sent);
                if (chunk.empty()) break;
                // Sends at most step bytes of what was returned, then asks again from the new
                // position. A step of 1 therefore uses only the first byte of each chunk.
                const std::string part = chunk.substr(0, step);
                // MSG_NOSIGNAL turns a write to a client that has gone away into an error return;
                // without it SIGPIPE could end the whole test process.
                if (::send(client, part.data(), part.size(), MSG_NOSIGNAL) <= 0) break;
                sent += part.size();
                if (every.count() > 0) std::this_thread::sleep_for(every);
            }
            // Reads what the client sent before closing: closing on unread bytes would reset the
            // connection and cut off the answer.
            ::shutdown(client, SHUT_WR);
            // Limits each recv to one second, so a client that keeps its connection open without
            // sending cannot block this thread, and with it the join in Stop, for good.
            timeval wait{1, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            char sink[4096];
            for (long n; !stop_ && (n = ::recv(client, sink, sizeof sink, 0)) > 0;) received_.append(sink, n);
            ::close(client);
        });
    }
    ~TrickleServer() { Stop(); }
    // Stops serving and returns what the client sent.
    std::string Stop() {
        // Set before the join, because the send and receive loops look at it to know when to end.
        stop_ = true;
        // Makes a second call harmless: after an explicit Stop, the destructor finds no joinable
        // thread and does not close the listener again.
        if (thread_.joinable()) {
            ::shutdown(listener_, SHUT_RDWR);
            ::close(listener_);
            // The thread writes received_ without a lock, so it may be read only after this join.
            thread_.join();
        }
        return received_;
    }
    std::string Url(const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/lb/x/pipe/";
    }
    int port = 0;

private:
    int listener_;
    std::atomic<bool> stop_{false};
    std::string received_;
    std::thread thread_;
};

// A whole answer sent at once.
std::function<std::string(size_t)> Answer(std::string bytes) {
    // The position is clamped because substr throws when it lies past the end. At exactly the end
    // it gives an empty string, which tells TrickleServer to finish.
    return [bytes = std::move(bytes)](size_t at) { return bytes.substr(std::min(at, bytes.size())); };
}


// The timeout covers the request as a whole, not each read, and the headers have a size limit of
// their own.
TEST(HttpRequestDeadline, SlowOrEndlessHeadersEndWithinTheTimeout) {
    const std::string status = "HTTP/1.1 200 OK\r\n";
    // The first server needs 17 steps of 100 ms, about 1.7 s, for its status line, so the 0.6 s
    // deadline strikes midway although bytes keep coming. The second sends header lines of 7 +
    // 1000 + 2 = 1009 bytes; the 65th takes the total past 65536, which should happen well before
    // the deadline.
    const struct {
        const char* what;
        std::function<std::string(size_t)> bytes;
        size_t step;
        std::chrono::milliseconds every;
        const char* error;
    } cases[] = {
        // The status line a byte at a time, each well inside any per-read timeout.
        {"trickled status line", [&](size_t at) { return status.substr(std::min(at, status.size())); }, 1, 100ms,
         "timed out after 0.6 s"},
        // Headers that never end, as fast as the loopback takes them.
        {"endless headers",
         [&](size_t at) { return at < status.size() ? status.substr(at) : "X-Pad: " + std::string(1000, 'a') + "\r\n"; },
         1 << 16, 0ms, "response headers larger than 65536 bytes"},
    };
    for (const auto& c : cases) {
        // Each case needs a server of its own, since one accepts a single connection.
        TrickleServer server(c.bytes, c.step, c.every);
        const auto start = Clock::now();
        auto request = HttpRequest::Get(server.Url(), {.timeoutSeconds = 0.6});
        ASSERT_TRUE(WaitDone(*request, 5000ms)) << c.what;
        EXPECT_EQ(request->error(), c.error) << c.what;
        EXPECT_LT(Clock::now() - start, 2s) << c.what;
    }
    // Polled, not checked once, to leave a worker time to wind up after its request reports done.
    // This test has no fixture whose TearDown would do it.
    const auto end = Clock::now() + 2s;
    while (HttpRequest::RunningWorkers() > 0 && Clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(HttpRequest::RunningWorkers(), 0);
}

TEST(HttpRequestDeadline, ADroppedRequestEndsItsWorkerWhileTheServerTrickles) {
    const std::string status = "HTTP/1.1 200 OK\r\n";
    // The status line alone takes 17 steps of 50 ms. After it the stream goes on without end, so
    // the server never brings the request to a close by itself.
    TrickleServer server([&](size_t at) { return at < status.size() ? status.substr(at) : std::string("X: y\r\n"); },
                         1, 50ms);
    auto request = HttpRequest::Get(server.Url(), {.timeoutSeconds = 30.0});
    // Gives the worker time to connect and read a few bytes, so the drop falls in the middle of
    // the status line.
    std::this_thread::sleep_for(200ms);
    request.reset();
    // Two seconds is far less than the 30 s timeout, so the worker passes only by noticing the
    // drop itself.
    const auto end = Clock::now() + 2s;
    while (HttpRequest::RunningWorkers() > 0 && Clock::now() < end) std::this_thread::sleep_for(1ms);
    EXPECT_EQ(HttpRequest::RunningWorkers(), 0) << "gone long before its 30 s timeout";
}

TEST(HttpRequestAnswers, OddButValidAnswersGiveTheirBody) {
    // The chunk sizes 5 and 7 cover "hello" and ", world", and the extension after the semicolon
    // must be ignored. The interim 100 answer has to be skipped in favour of the real one. Without
    // a length, the closing of the connection marks the end of the body.
    const struct {
        const char* what;
        std::string bytes;
        const char* body;
    } cases[] = {
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n7;x=1\r\n, world\r\n0\r\n\r\n",
         "hello, world"},
        {"100 Continue first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", "ok"},
        {"no length, ended by closing", "HTTP/1.1 200 OK\r\n\r\nuntil the end", "until the end"},
    };
    for (const auto& c : cases) {
        // Pieces of 7 bytes, sent a millisecond apart, cut through status lines, headers and chunk
        // sizes, so the parser must cope with input that stops anywhere.
        TrickleServer server(Answer(c.bytes), 7, 1ms);
        auto request = HttpRequest::Get(server.Url(), {.timeoutSeconds = 5.0});
        ASSERT_TRUE(WaitDone(*request)) << c.what;
        EXPECT_EQ(request->error(), "") << c.what;
        EXPECT_EQ(request->status(), 200) << c.what;
        EXPECT_EQ(request->text(), c.body) << c.what;
    }
}

TEST(HttpRequestAnswers, BrokenAnswersAreErrors) {
    // An empty answer makes the server close without sending a byte. The second row promises 10
    // bytes and delivers 5, and even those are not handed out as text.
    const struct {
        const char* what;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"closed at once", "", "connection closed without an answer"},
        {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nshort", "connection lost while reading"},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", "bad response"},
    };
    for (const auto& c : cases) {
        TrickleServer server(Answer(c.bytes), 64, 0ms);
        auto request = HttpRequest::Get(server.Url(), {.timeoutSeconds = 5.0});
        ASSERT_TRUE(WaitDone(*request)) << c.what;
        EXPECT_EQ(request->error(), c.error) << c.what;
        EXPECT_EQ(request->text(), "") << c.what;
    }
}

using test::ScopedEnv;

// Plays the proxy with a raw server, so that the request line can be checked exactly as it was
// sent.
TEST(HttpRequestProxy, HttpProxyCarriesTheRequest) {
    TrickleServer proxy(Answer("HTTP/1.1 200 OK\r\nContent-Length: 7\r\n\r\nproxied"), 64, 0ms);
    std::string received;
    {
        ScopedEnv http("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy.port)).c_str());
        // Both spellings are overridden, so a setting from the machine running the tests cannot
        // exempt the host from the proxy.
        ScopedEnv noProxy("no_proxy", nullptr), noProxyUpper("NO_PROXY", nullptr);
        // Names under .invalid are reserved and never resolve, so the answer can only have come
        // through the proxy.
        auto request = HttpRequest::Get("http://board.invalid/lb/abc/pipe/", {.timeoutSeconds = 5.0});
        ASSERT_TRUE(WaitDone(*request));
        EXPECT_EQ(request->error(), "");
        EXPECT_EQ(request->text(), "proxied");
        received = proxy.Stop();
    }
    // A proxy needs the full URL in the request line to know where to go; a direct request would
    // carry just the path.
    EXPECT_TRUE(received.starts_with("GET http://board.invalid/lb/abc/pipe/ HTTP/1.1\r\n")) << received;
}

TEST(HttpRequestDeadline, AnUnknownHostEndsWithinTheTimeout) {
    const auto start = Clock::now();
    auto request = HttpRequest::Get("http://lookup.invalid/lb/", {.timeoutSeconds = 1.0});
    ASSERT_TRUE(WaitDone(*request, 5000ms));
    EXPECT_LT(Clock::now() - start, 2s);
    const std::string& error = request->error();
    // Either outcome is right, depending on whether the resolver reports the unknown name before
    // the deadline or is still busy when it passes. Port 80 is the default for a URL that names
    // none.
    EXPECT_TRUE(error == "could not connect to lookup.invalid:80 (unknown host)" || error == "timed out after 1 s")
        << error;
}

TEST(HttpRequestUrl, MalformedUrlsFailAtOnceWithoutAWorker) {
    // Ports 0 and 65536 lie just outside the valid range of 1 to 65535. User names, an unclosed
    // bracket, and raw spaces or non-ASCII bytes are refused as well; callers have to escape such
    // bytes first.
    const char* urls[] = {"ftp://127.0.0.1/", "http://", "http://:80/",
                          "http://127.0.0.1:0/", "http://127.0.0.1:65536/", "http://127.0.0.1:8x/",
                          "http://user@127.0.0.1/", "http://[::1/", "http://127.0.0.1/a b",
                          "http://127.0.0.1/\xE6\x97\xA5"};
    for (const char* url : urls) {
        auto request = HttpRequest::Get(url);
        // Checked straight after Get without polling, since a malformed URL must fail before a
        // worker is started.
        EXPECT_TRUE(request->isDone()) << url;
        EXPECT_NE(request->error(), "") << url;
        EXPECT_EQ(HttpRequest::RunningWorkers(), 0) << url;
    }
}

TEST(HttpRequestResponder, AnswersAtOnceWithoutTheNetwork) {
    std::string posted;
    // The responder applies to the requests that follow, across the process, and answers in place
    // of the network. It captures posted by reference, so it must be removed before this test
    // returns.
    HttpRequest::SetResponder([&](const HttpRequest::Call& call) {
        if (call.method == "POST") posted = call.body;
        if (call.url.ends_with("/pipe/")) return HttpRequest::Reply{"", "a|1|0|x\n"};
        return HttpRequest::Reply{"HTTP 500", "", 500};
    });
    auto read = HttpRequest::Get("http://leaderboard.invalid/lb/code/pipe/");
    auto add = HttpRequest::Get("http://leaderboard.invalid/lb/code/add/a/1/0/x");
    auto post = HttpRequest::Post("http://leaderboard.invalid/lb/code/replay/a/0/x", "bytes", {});
    // Removed before the first ASSERT, which would return early on failure and leave later tests
    // with a responder that refers to a dead variable.
    HttpRequest::SetResponder(nullptr);
    ASSERT_TRUE(read->isDone());
    EXPECT_EQ(read->text(), "a|1|0|x\n");
    ASSERT_TRUE(add->isDone());
    EXPECT_EQ(add->error(), "HTTP 500");
    // The responder sees the body even though this URL, which does not end in /pipe/, gets the 500
    // reply.
    EXPECT_EQ(posted, "bytes");
    EXPECT_EQ(HttpRequest::RunningWorkers(), 0);
}

}  // namespace
}  // namespace mw
