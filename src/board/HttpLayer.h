// The board's HTTP front: an event-driven server that bounds what each client may cost (head
// size and time, connections per address, backlog) and hands whole requests to one handler.
#pragma once

#include "board/Request.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace board {

using LogLine = std::function<void(const std::string&)>;

struct HttpLimits {
    // Memory a connection may use for its request head and answer headers; a head that does not
    // fit (about half of it) is answered 431 and the connection closed.
    size_t connectionMemory = 8 * 1024;
    int maxHeaderLines = 40;
    // A client must send its request line this soon after connecting (or after its last answer,
    // on a kept-alive connection), and its whole head this soon after that wait began.
    std::chrono::milliseconds requestLineTime{2000};
    std::chrono::milliseconds headTime{5000};
    // Seconds without any traffic after which a connection is closed (a client not reading its
    // answer, a body that stalls).
    unsigned idleSeconds = 10;
    unsigned connections = 1000;    // open at once, all addresses
    unsigned perAddress = 32;       // open at once from one address; 0: no cap
    unsigned backlog = 128;         // connections the kernel holds before they are accepted
    unsigned threads = 4;           // event loops; each serves many connections
    size_t maxBodyBytes = 0;        // a request body larger than this is answered 413
    std::string tlsCertPem, tlsKeyPem;  // both set: serve https
};

// One whole request. `target` is the raw request target, still escaped. The headers are those
// a few answers depend on; empty when absent.
struct HttpCall {
    std::string_view method;
    std::string_view target;
    std::string_view body;
    std::string_view origin;         // Origin
    std::string_view corsMethod;     // Access-Control-Request-Method (a preflight)
    std::string_view ifNoneMatch;    // If-None-Match
    std::string_view acceptEncoding; // Accept-Encoding
};

// Answers a call exactly once, from any thread, at once or later (an add answers after its
// commit); the connection waits meanwhile without holding an event loop.
using Respond = std::function<void(Answer)>;
using HttpHandler = std::function<void(const HttpCall&, Respond)>;

class HttpLayer {
public:
    HttpLayer(HttpLimits limits, HttpHandler handler, LogLine log);
    ~HttpLayer();
    HttpLayer(const HttpLayer&) = delete;
    HttpLayer& operator=(const HttpLayer&) = delete;

    // Starts serving on `address` (a numeric IPv4 or IPv6 address, or a host name) and `port`
    // (0 picks a free one); returns the port, or -1 with a reason in `error`.
    int Start(const std::string& address, int port, std::string& error);
    // Stops taking new connections; those open are served on.
    void Quiesce();
    // Closes every connection and stops. Every call handed out must have been answered.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace board
