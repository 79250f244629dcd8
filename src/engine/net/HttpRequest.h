// One HTTP GET or POST run off the main thread and polled each frame (the online leaderboard's requests).
//
// Contract: made and polled on the main thread; the worker touches only the shared state. error(),
// text() and status() are references into this request, valid until it is destroyed. The body is
// the server's untrusted text: bounded by maxBodyBytes, and the callers parse it with care. The
// browser build carries the same request over the page's fetch with the same limits and error
// texts.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace mw {

struct HttpRequestState;

// Start a request, then poll isDone() once per frame; when it is done, error() is empty on
// success and text() holds the body. Transport failures, statuses outside 200-299, bodies larger
// than the bound and answers later than the timeout are errors with a readable message
// ("HTTP 404", "timed out after 10 s", ...). After a status outside 200-299, text() holds the
// first kMaxErrorBodyBytes of that answer's body: the server's own words on why.
//
// The request runs on a detached worker thread that shares only a reference-counted state with
// this object. Dropping the request never blocks: the worker sees it within 50 ms, ends, and its
// result is thrown away. Proxies are taken from http_proxy, https_proxy and no_proxy; redirects
// are not followed (a 301 is the error "HTTP 301").
class HttpRequest {
public:
    static constexpr size_t kDefaultMaxBodyBytes = 1u << 20;

    struct Options {
        // Wall-clock seconds for the whole request: looking up the name, connecting, sending, the
        // status line, the headers and the body. A server that trickles bytes is given up on then.
        double timeoutSeconds = 10.0;
        size_t maxBodyBytes = kDefaultMaxBodyBytes;
        // https: a PEM file of certificate authorities to trust instead of the system's store (a
        // private board's own CA). Empty: the system's store. The browser's own store always rules.
        std::string caFile;
    };
    // Headers larger than this are an error.
    static constexpr size_t kMaxHeaderBytes = 64 * 1024;
    // What is kept of the body of an answer outside 200-299 (the rest is not read).
    static constexpr size_t kMaxErrorBodyBytes = 4096;

    // A full "http://host[:port]/path?query" or "https://..." URL whose arguments are already
    // escaped. https verifies the server's certificate and host name.
    static std::unique_ptr<HttpRequest> Get(std::string url);
    static std::unique_ptr<HttpRequest> Get(std::string url, Options options);
    // A POST of `body` as application/octet-stream, otherwise as Get. The body is sent once; a
    // request that fails is not sent again.
    static std::unique_ptr<HttpRequest> Post(std::string url, std::string body, Options options);

    HttpRequest(std::string url, Options options, std::string method = "GET", std::string body = {});
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isDone() const;
    // Both are empty until the request is done.
    const std::string& error() const;
    const std::string& text() const;
    // The HTTP status received, 0 when none was.
    int status() const;
    const std::string& url() const { return url_; }

    // Escapes one URL argument: UTF-8 bytes other than A-Z a-z 0-9 - _ . ~ become %XX (upper-case
    // hex) and a space becomes "+". Everything reserved is escaped, "/" included, because the
    // leaderboard carries its arguments as path segments; a literal "+" becomes %2B so it is not
    // read back as a space.
    static std::string EscapeURL(std::string_view text);

    // Workers still running, dropped requests included (tests wait for it to reach 0).
    static int RunningWorkers();

    // Test hook: while set, requests are answered at once on the calling thread by this function
    // instead of the network. It is given the request and returns the error text (empty for
    // success) and the body.
    struct Reply {
        std::string error;
        std::string text;
        int status = 200;
    };
    struct Call {
        const std::string& url;
        const std::string& method;  // "GET" or "POST"
        const std::string& body;
    };
    using Responder = std::function<Reply(const Call& call)>;
    static void SetResponder(Responder responder);

private:
    std::string url_;
    std::shared_ptr<HttpRequestState> state_;
};

}  // namespace mw
