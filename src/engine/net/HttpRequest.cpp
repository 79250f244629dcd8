// One HTTP GET run off the main thread and polled each frame (the online leaderboard's requests).
#include "engine/net/HttpRequest.h"
#include "engine/TextTrim.h"
#include "engine/net/internal/BrowserHttp.h"

#ifndef __EMSCRIPTEN__
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace mw {

namespace {

std::atomic<int> g_runningWorkers{0};
HttpRequest::Responder g_responder;
const std::string kEmpty;

struct Target {
    bool tls = false;
    std::string host;
    int port = 80;
    std::string path;
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// http:// or https://; the path must already be escaped (no spaces, controls or raw non-ASCII bytes).
std::optional<Target> ParseUrl(std::string_view url, std::string& why) {
    Target target;
    if (StartsWithNoCase(url, "https://")) {
        target.tls = true;
        target.port = 443;
        url.remove_prefix(8);
    } else if (StartsWithNoCase(url, "http://")) {
        url.remove_prefix(7);
    } else {
        why = "unsupported URL (only http:// and https:// are supported)";
        return std::nullopt;
    }
    size_t authorityEnd = url.find_first_of("/?#");
    std::string_view authority = url.substr(0, authorityEnd);
    std::string_view rest = authorityEnd == std::string_view::npos ? "" : url.substr(authorityEnd);
    rest = rest.substr(0, rest.find('#'));

    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            why = "bad URL host";
            return std::nullopt;
        }
        target.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                why = "bad URL host";
                return std::nullopt;
            }
            portText = after.substr(1);
        }
    } else {
        size_t colon = authority.rfind(':');
        target.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (target.host.empty() || target.host.find('@') != std::string::npos) {
        why = "bad URL host";
        return std::nullopt;
    }
    if (!portText.empty()) {
        int port = 0;
        for (char c : portText) {
            if (c < '0' || c > '9' || port > 65535) {
                why = "bad URL port";
                return std::nullopt;
            }
            port = port * 10 + (c - '0');
        }
        if (port < 1 || port > 65535) {
            why = "bad URL port";
            return std::nullopt;
        }
        target.port = port;
    }
    for (char c : rest) {
        auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) {
            why = "URL holds characters that must be escaped";
            return std::nullopt;
        }
    }
    target.path = rest.empty() || rest.front() != '/' ? "/" + std::string(rest) : std::string(rest);
    return target;
}

std::string Seconds(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", seconds);
    return buffer;
}

bool Success(int status) { return status >= 200 && status <= 299; }

// Runs on the worker. Touches nothing but `state` and its own locals.
void Fetch(HttpRequestState& state, const Target& target, HttpRequest::Options options);

}  // namespace

HttpRequest::HttpRequest(std::string url, Options options)
    : url_(std::move(url)), state_(std::make_shared<HttpRequestState>()) {
    auto finish = [this](std::string error, std::string text, int status) {
        state_->error = std::move(error);
        state_->text = std::move(text);
        state_->status = status;
        state_->done.store(true, std::memory_order_release);
    };
    if (g_responder) {
        Reply reply = g_responder(url_);
        finish(std::move(reply.error), std::move(reply.text), reply.status);
        return;
    }
    std::string why;
    std::optional<Target> target = ParseUrl(url_, why);
    if (!target) {
        finish(std::move(why), {}, 0);
        return;
    }
    if (!(options.timeoutSeconds > 0.0) || !std::isfinite(options.timeoutSeconds))
        options.timeoutSeconds = Options{}.timeoutSeconds;
#ifdef __EMSCRIPTEN__
    // The browser has no sockets: its own fetch carries the request, answered between frames.
    StartBrowserHttp(state_, url_, target->host + ":" + std::to_string(target->port), options);
#else

    g_runningWorkers.fetch_add(1);
    try {
        std::thread([state = state_, target = std::move(*target), options]() mutable {
            try {
                Fetch(*state, target, options);
            } catch (const std::exception& e) {
                state->error = std::string("request failed: ") + e.what();
            } catch (...) {
                state->error = "request failed";
            }
            state->done.store(true, std::memory_order_release);
            state.reset();
            g_runningWorkers.fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        g_runningWorkers.fetch_sub(1);
        finish("could not start the request", {}, 0);
    }
#endif
}

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::make_unique<HttpRequest>(std::move(url), Options{});
}

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, Options options) {
    return std::make_unique<HttpRequest>(std::move(url), options);
}

HttpRequest::~HttpRequest() { state_->abandoned.store(true, std::memory_order_relaxed); }

bool HttpRequest::isDone() const { return state_->done.load(std::memory_order_acquire); }

const std::string& HttpRequest::error() const { return isDone() ? state_->error : kEmpty; }

const std::string& HttpRequest::text() const { return isDone() ? state_->text : kEmpty; }

int HttpRequest::status() const { return isDone() ? state_->status : 0; }

std::string HttpRequest::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
            byte == '~') {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

int HttpRequest::RunningWorkers() { return g_runningWorkers.load(); }

void HttpRequest::SetResponder(Responder responder) { g_responder = std::move(responder); }

#ifndef __EMSCRIPTEN__
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kMaxHeaderBytes = HttpRequest::kMaxHeaderBytes;

std::string ErrnoText() { return std::strerror(errno); }

// One connection, plain or TLS, whose every wait ends at the request's deadline or when the
// request is dropped (checked at least every 50 ms), so a server that trickles bytes cannot hold
// the worker past the timeout.
class Connection {
public:
    Connection(HttpRequestState& state, Clock::time_point deadline) : state_(state), deadline_(deadline) {}
    ~Connection() {
        if (ssl_) SSL_free(ssl_);
        if (ctx_) SSL_CTX_free(ctx_);
        if (fd_ >= 0) ::close(fd_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Why the last call failed.
    std::string why;
    bool timedOut = false;

    bool Open(const Target& target) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        const std::string port = std::to_string(target.port);
        if (::getaddrinfo(target.host.c_str(), port.c_str(), &hints, &found) != 0 || !found) {
            why = "could not connect to " + target.host + ":" + port + " (unknown host)";
            return false;
        }
        for (addrinfo* a = found; a && fd_ < 0; a = a->ai_next) {
            int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
            if (fd < 0) continue;
            if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 || (errno == EINPROGRESS && WaitFor(fd, POLLOUT))) {
                int err = 0;
                socklen_t len = sizeof err;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) {
                    fd_ = fd;
                    break;
                }
            }
            ::close(fd);
            if (timedOut || Abandoned()) break;
        }
        ::freeaddrinfo(found);
        if (fd_ < 0) {
            if (!timedOut) why = "could not connect to " + target.host + ":" + port;
            return false;
        }
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return !target.tls || StartTls(target.host);
    }

    bool WriteAll(std::string_view data) {
        while (!data.empty()) {
            long n = ssl_ ? SslIo([&] { return SSL_write(ssl_, data.data(), static_cast<int>(data.size())); })
                          : ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
            if (n > 0) {
                data.remove_prefix(static_cast<size_t>(n));
                continue;
            }
            if (!ssl_ && n < 0 && (errno == EAGAIN || errno == EINTR) && WaitFor(fd_, POLLOUT)) continue;
            if (why.empty() && !timedOut) why = "could not send the request";
            return false;
        }
        return true;
    }

    // Bytes read, 0 at the end of the stream, -1 on failure or time-out.
    long Read(char* buffer, size_t size) {
        for (;;) {
            long n = ssl_ ? SslIo([&] { return SSL_read(ssl_, buffer, static_cast<int>(size)); })
                          : ::recv(fd_, buffer, size, 0);
            if (n >= 0) return n;
            if (!ssl_ && (errno == EAGAIN || errno == EINTR) && WaitFor(fd_, POLLIN)) continue;
            if (why.empty() && !timedOut) why = "connection lost while reading";
            return -1;
        }
    }

    bool Abandoned() const { return state_.abandoned.load(std::memory_order_relaxed); }

private:
    // Waits until fd is ready for `events`, the deadline passes or the request is dropped.
    bool WaitFor(int fd, short events) {
        for (;;) {
            if (Abandoned()) {
                why = "dropped";
                return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
            if (left.count() <= 0) {
                timedOut = true;
                return false;
            }
            pollfd p{fd, events, 0};
            const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 50)));
            if (r > 0) return true;
            if (r < 0 && errno != EINTR) {
                why = ErrnoText();
                return false;
            }
        }
    }

    // Runs one TLS call, waiting on the socket as often as the library asks, within the deadline.
    template <typename Call>
    long SslIo(Call call) {
        for (;;) {
            const int n = call();
            if (n > 0) return n;
            const int err = SSL_get_error(ssl_, n);
            if (err == SSL_ERROR_ZERO_RETURN) return 0;
            if (err == SSL_ERROR_WANT_READ && WaitFor(fd_, POLLIN)) continue;
            if (err == SSL_ERROR_WANT_WRITE && WaitFor(fd_, POLLOUT)) continue;
            // A peer that closes without a TLS goodbye ends the stream the same way.
            if (err == SSL_ERROR_SYSCALL && n == 0) return 0;
            return -1;
        }
    }

    bool StartTls(const std::string& host) {
        ctx_ = SSL_CTX_new(TLS_client_method());
        if (!ctx_ || SSL_CTX_set_default_verify_paths(ctx_) != 1) {
            why = "TLS is not available";
            return false;
        }
        SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
        SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
        ssl_ = SSL_new(ctx_);
        if (!ssl_ || SSL_set_fd(ssl_, fd_) != 1 || SSL_set_tlsext_host_name(ssl_, host.c_str()) != 1 ||
            SSL_set1_host(ssl_, host.c_str()) != 1) {
            why = "TLS is not available";
            return false;
        }
        if (SslIo([&] { return SSL_connect(ssl_); }) > 0) return true;
        if (!timedOut && why.empty()) {
            const long verify = SSL_get_verify_result(ssl_);
            why = verify != X509_V_OK ? std::string("certificate not trusted (") +
                                            X509_verify_cert_error_string(verify) + ")"
                                      : "TLS handshake failed";
        }
        return false;
    }

    HttpRequestState& state_;
    Clock::time_point deadline_;
    int fd_ = -1;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The parts of an answer's head the client acts on.
struct Head {
    int status = 0;
    bool chunked = false;
    std::optional<size_t> length;
};

bool ParseHead(std::string_view head, Head& out) {
    const size_t lineEnd = head.find("\r\n");
    std::string_view statusLine = head.substr(0, lineEnd);
    if (statusLine.size() < 12 || statusLine.substr(0, 7) != "HTTP/1." || statusLine[8] != ' ') return false;
    int status = 0;
    for (size_t i = 9; i < 12; ++i) {
        if (statusLine[i] < '0' || statusLine[i] > '9') return false;
        status = status * 10 + (statusLine[i] - '0');
    }
    out.status = status;
    size_t at = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (at < head.size()) {
        size_t end = head.find("\r\n", at);
        if (end == std::string_view::npos) end = head.size();
        std::string_view line = head.substr(at, end - at);
        at = end + 2;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        const std::string_view name = TrimBlanks(line.substr(0, colon));
        const std::string_view value = TrimBlanks(line.substr(colon + 1));
        if (EqualsNoCase(name, "transfer-encoding")) {
            out.chunked = value.size() >= 7 && EqualsNoCase(value.substr(value.size() - 7), "chunked");
        } else if (EqualsNoCase(name, "content-length")) {
            size_t n = 0;
            auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc{} || p != value.data() + value.size()) return false;
            out.length = n;
        }
    }
    return true;
}

// Turns a chunked body into its bytes as they arrive. Returns false on a malformed stream.
class Dechunker {
public:
    bool Feed(std::string_view data, std::string& out) {
        while (!data.empty() && !finished) {
            if (left_ > 0) {
                const size_t n = std::min(left_, data.size());
                out.append(data.substr(0, n));
                data.remove_prefix(n);
                left_ -= n;
                if (left_ == 0) skipCrlf_ = 2;
                continue;
            }
            if (skipCrlf_ > 0) {
                data.remove_prefix(1);
                --skipCrlf_;
                continue;
            }
            line_ += data.front();
            data.remove_prefix(1);
            if (line_.size() > 1024) return false;
            if (line_.size() >= 2 && line_.compare(line_.size() - 2, 2, "\r\n") == 0) {
                size_t size = 0;
                const std::string_view digits(line_.data(), line_.find_first_of(";\r"));
                auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
                if (ec != std::errc{} || p != digits.data() + digits.size()) return false;
                line_.clear();
                if (size == 0) finished = true;  // trailers are not read: the connection is closed
                left_ = size;
            }
        }
        return true;
    }
    bool finished = false;

private:
    size_t left_ = 0;
    int skipCrlf_ = 0;
    std::string line_;
};

void Fetch(HttpRequestState& state, const Target& target, HttpRequest::Options options) {
    const auto timeout = std::chrono::duration<double>(options.timeoutSeconds);
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    const std::string timedOut = "timed out after " + Seconds(options.timeoutSeconds) + " s";

    Connection connection(state, deadline);
    auto fail = [&](const std::string& error) {
        state.error = connection.timedOut ? timedOut : error;
    };
    if (!connection.Open(target)) return fail(connection.why);

    const bool defaultPort = target.port == (target.tls ? 443 : 80);
    const std::string host = (target.host.find(':') != std::string::npos ? "[" + target.host + "]" : target.host) +
                             (defaultPort ? "" : ":" + std::to_string(target.port));
    if (!connection.WriteAll("GET " + target.path + " HTTP/1.1\r\nHost: " + host +
                             "\r\nAccept: */*\r\nConnection: close\r\n\r\n"))
        return fail(connection.why);

    std::string head;
    std::string body;
    Head parsed;
    bool haveHead = false;
    Dechunker chunks;
    char buffer[16384];
    for (;;) {
        const long n = connection.Read(buffer, sizeof buffer);
        if (n < 0) return fail(connection.why);
        if (connection.Abandoned()) return;
        std::string_view data(buffer, static_cast<size_t>(n));
        if (!haveHead) {
            if (n == 0) return fail(head.empty() ? "connection closed without an answer" : "bad response");
            const size_t before = head.size();
            head.append(data);
            const size_t end = head.find("\r\n\r\n", before >= 3 ? before - 3 : 0);
            if (end == std::string::npos) {
                if (head.size() > kMaxHeaderBytes)
                    return fail("response headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes");
                continue;
            }
            if (end > kMaxHeaderBytes)
                return fail("response headers larger than " + std::to_string(kMaxHeaderBytes) + " bytes");
            if (!ParseHead(std::string_view(head).substr(0, end), parsed)) return fail("bad response");
            haveHead = true;
            state.status = parsed.status;
            if (!Success(parsed.status)) return fail("HTTP " + std::to_string(parsed.status));
            if (parsed.length && *parsed.length > options.maxBodyBytes)
                return fail("response larger than " + std::to_string(options.maxBodyBytes) + " bytes");
            data = std::string_view(head).substr(end + 4);
        } else if (n == 0) {
            // The server closed: the body is whole only when it said nothing of its length.
            if (parsed.chunked ? !chunks.finished : parsed.length && body.size() < *parsed.length)
                return fail("connection lost while reading");
            break;
        }
        if (parsed.chunked) {
            if (!chunks.Feed(data, body)) return fail("bad response");
        } else {
            body.append(data);
        }
        if (body.size() > options.maxBodyBytes)
            return fail("response larger than " + std::to_string(options.maxBodyBytes) + " bytes");
        if (parsed.chunked && chunks.finished) break;
        if (!parsed.chunked && parsed.length && body.size() >= *parsed.length) {
            body.resize(*parsed.length);
            break;
        }
    }
    state.text = std::move(body);
}

}  // namespace

#endif  // __EMSCRIPTEN__

}  // namespace mw
