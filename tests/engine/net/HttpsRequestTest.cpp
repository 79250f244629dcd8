// https requests against the leaderboard server on loopback with a certificate a throwaway CA
// signed: scores go up and come back, the certificate and the host name are checked, and each
// refusal says why.
#include "engine/net/HttpRequest.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "support/BoardProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace mw {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Polls every millisecond for up to five seconds and reports whether the request finished, so a
// request that hangs fails its test instead of blocking the whole run.
bool WaitDone(const HttpRequest& request) {
    const auto end = Clock::now() + 5s;
    while (!request.isDone() && Clock::now() < end) std::this_thread::sleep_for(1ms);
    return request.isDone();
}

class HttpsRequestTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the tests share one set of keys and certificates. The
    // process id in the directory name keeps test processes that run side by side out of each
    // other's files.
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("mw-https-" + std::to_string(::getpid()));
        const std::string script = std::string(METEORWARD_TEST_FIXTURES) + "/../support/make-test-ca.sh";
        ASSERT_EQ(std::system(("bash '" + script + "' '" + dir_.string() + "'").c_str()), 0);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

    // Each test gets its own board in its own scratch directory. NewBoards runs before Start, and
    // its printed settings are kept because Code() reads the access codes from them.
    void SetUp() override {
        board_ = std::make_unique<test::BoardProcess>(
            board_dir_.path, "listen = 127.0.0.1\nstore = sqlite\nsqlite_path = board.sqlite3\ntls_cert = " +
                                 File("server.pem") + "\ntls_key = " + File("server.key") + "\n");
        settings_ = board_->NewBoards();
        port_ = board_->Start();
        ASSERT_GT(port_, 0) << "the board did not start over TLS";
    }
    // The server goes first, then the request workers get up to five seconds to end, so that none
    // of them runs on into the next test.
    void TearDown() override {
        board_.reset();
        const auto end = Clock::now() + 5s;
        while (HttpRequest::RunningWorkers() > 0 && Clock::now() < end) std::this_thread::sleep_for(1ms);
    }
    // A code from the settings --new-boards printed.
    std::string Code(const std::string& key) const {
        // The leading newline ties the key to the start of a line, so a key that is only the tail
        // of a longer one does not match. The value begins after that newline, the key and the
        // three characters of " = ", hence size + 4: for public_code that is 11 + 4 = 15.
        const size_t at = settings_.find("\n" + key + " = ");
        if (at == std::string::npos) return "";
        const size_t from = at + key.size() + 4;
        return settings_.substr(from, settings_.find('\n', from) - from);
    }

    static std::string File(const char* name) { return (dir_ / name).string(); }
    std::string Url(const char* host, const std::string& path = "") const {
        return std::string("https://") + host + ":" + std::to_string(port_) + "/lb/" + path;
    }

    static inline std::filesystem::path dir_;
    test::ScratchDir board_dir_;
    // Declared after board_dir_, so even without TearDown the process object is destroyed before
    // its directory.
    std::unique_ptr<test::BoardProcess> board_;
    std::string settings_;
    int port_ = 0;
};

TEST_F(HttpsRequestTest, AScoreGoesUpAndComesBackWithTheBoardsOwnCa) {
    const HttpRequest::Options trusted{.timeoutSeconds = 5.0, .caFile = File("ca.pem")};
    auto add = HttpRequest::Get(Url("localhost", Code("private_code") + "/add/p1/1500/3/Ace+Pilot_desktop"), trusted);
    ASSERT_TRUE(WaitDone(*add));
    ASSERT_EQ(add->error(), "");
    auto read = HttpRequest::Get(Url("localhost", Code("public_code") + "/pipe/"), trusted);
    ASSERT_TRUE(WaitDone(*read));
    EXPECT_EQ(read->error(), "");
    EXPECT_TRUE(read->text().starts_with("p1|1500|3|Ace+Pilot_desktop|")) << read->text();
}

TEST_F(HttpsRequestTest, UntrustedOrMisnamedCertificatesAreRefused) {
    // Each row changes one thing from the request that succeeds above: the CA file or the host. An
    // empty caFile leaves the check to the system's certificate store.
    const struct {
        const char* what;
        const char* host;
        std::string caFile;
        std::string error;
    } cases[] = {
        {"the system store does not know the CA", "localhost", "",
         "certificate not trusted (unable to get local issuer certificate)"},
        {"another CA", "localhost", File("stranger-ca.pem"),
         "certificate not trusted (unable to get local issuer certificate)"},
        {"a name the certificate does not hold", "127.0.0.1", File("ca.pem"),
         "certificate does not match the host name 127.0.0.1"},
        {"a CA file that is not there", "localhost", File("missing.pem"), "the CA file cannot be read"},
    };
    for (const auto& c : cases) {
        auto request = HttpRequest::Get(Url(c.host), {.timeoutSeconds = 5.0, .caFile = c.caFile});
        ASSERT_TRUE(WaitDone(*request)) << c.what;
        EXPECT_EQ(request->error(), c.error) << c.what;
        EXPECT_EQ(request->text(), "") << c.what;
    }
}

TEST_F(HttpsRequestTest, PlainHttpToATlsServerOrTlsToAPlainOneFails) {
    auto plain = HttpRequest::Get("http://localhost:" + std::to_string(port_) + "/lb/", {.timeoutSeconds = 5.0});
    ASSERT_TRUE(WaitDone(*plain));
    EXPECT_NE(plain->error(), "");

    httplib::Server http;
    // Binding before the thread starts means the port is already known when the URL is built.
    const int httpPort = http.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { http.listen_after_bind(); });
    auto tls = HttpRequest::Get("https://localhost:" + std::to_string(httpPort) + "/", {.timeoutSeconds = 5.0});
    ASSERT_TRUE(WaitDone(*tls));
    EXPECT_EQ(tls->error(), "TLS handshake failed");
    // listen_after_bind blocks its thread until stop() is called, so the join has to come second.
    http.stop();
    serving.join();
}

}  // namespace
}  // namespace mw
