// https requests against a loopback TLS server whose certificate a throwaway CA signed: the
// certificate and the host name are checked, and each refusal says why.
#include "engine/net/HttpRequest.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace mw {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

bool WaitDone(const HttpRequest& request) {
    const auto end = Clock::now() + 5s;
    while (!request.isDone() && Clock::now() < end) std::this_thread::sleep_for(1ms);
    return request.isDone();
}

class HttpsRequestTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = std::filesystem::temp_directory_path() / ("mw-https-" + std::to_string(::getpid()));
        const std::string script = std::string(METEORWARD_TEST_FIXTURES) + "/../support/make-test-ca.sh";
        ASSERT_EQ(std::system(("bash '" + script + "' '" + dir_.string() + "'").c_str()), 0);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(dir_); }

    void SetUp() override {
        server_ = std::make_unique<httplib::SSLServer>(File("server.pem").c_str(), File("server.key").c_str());
        ASSERT_TRUE(server_->is_valid());
        server_->Get("/lb/code/pipe/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("a|1500|3|Pilot\n", "text/plain");
        });
        port_ = server_->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        const auto end = Clock::now() + 5s;
        while (!server_->is_running() && Clock::now() < end) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        server_->stop();
        thread_.join();
        const auto end = Clock::now() + 5s;
        while (HttpRequest::RunningWorkers() > 0 && Clock::now() < end) std::this_thread::sleep_for(1ms);
    }

    static std::string File(const char* name) { return (dir_ / name).string(); }
    std::string Url(const char* host) const {
        return std::string("https://") + host + ":" + std::to_string(port_) + "/lb/code/pipe/";
    }

    static inline std::filesystem::path dir_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(HttpsRequestTest, TheBoardsOwnCaIsTrusted) {
    auto request = HttpRequest::Get(Url("localhost"), {.timeoutSeconds = 5.0, .caFile = File("ca.pem")});
    ASSERT_TRUE(WaitDone(*request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->text(), "a|1500|3|Pilot\n");
}

TEST_F(HttpsRequestTest, UntrustedOrMisnamedCertificatesAreRefused) {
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
    auto plain = HttpRequest::Get("http://localhost:" + std::to_string(port_) + "/lb/code/pipe/",
                                  {.timeoutSeconds = 5.0});
    ASSERT_TRUE(WaitDone(*plain));
    EXPECT_NE(plain->error(), "");

    httplib::Server http;
    const int httpPort = http.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { http.listen_after_bind(); });
    auto tls = HttpRequest::Get("https://localhost:" + std::to_string(httpPort) + "/", {.timeoutSeconds = 5.0});
    ASSERT_TRUE(WaitDone(*tls));
    EXPECT_EQ(tls->error(), "TLS handshake failed");
    http.stop();
    serving.join();
}

}  // namespace
}  // namespace mw
