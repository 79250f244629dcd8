// One HTTP GET run off the main thread and polled each frame (the online leaderboard's requests).
#include "engine/net/HttpRequest.h"

#include <httplib.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>

namespace mw {

// Shared by a request and its worker, so either may end first.
struct HttpRequestState {
    std::atomic<bool> done{false};
    std::atomic<bool> abandoned{false};
    // Written by the worker before `done` is released, read by the owner after it is acquired.
    std::string error;
    std::string text;
    int status = 0;
};

namespace {

std::atomic<int> g_runningWorkers{0};
HttpRequest::Responder g_responder;
const std::string kEmpty;

struct Target {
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

// Plain HTTP only; the path must already be escaped (no spaces, controls or raw non-ASCII bytes).
std::optional<Target> ParseUrl(std::string_view url, std::string& why) {
    constexpr std::string_view scheme = "http://";
    if (!StartsWithNoCase(url, scheme)) {
        why = "unsupported URL (only http:// is supported)";
        return std::nullopt;
    }
    url.remove_prefix(scheme.size());
    size_t authorityEnd = url.find_first_of("/?#");
    std::string_view authority = url.substr(0, authorityEnd);
    std::string_view rest = authorityEnd == std::string_view::npos ? "" : url.substr(authorityEnd);
    rest = rest.substr(0, rest.find('#'));

    Target target;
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

namespace {

void Fetch(HttpRequestState& state, const Target& target, HttpRequest::Options options) {
    using Clock = std::chrono::steady_clock;
    const auto timeout = std::chrono::duration<double>(options.timeoutSeconds);
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);

    httplib::ClientImpl client(target.host, target.port);
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);
    // The URL arrives escaped; a second pass would turn "+" (our space) into %2B.
    client.set_url_encode(false);
    client.set_keep_alive(false);

    int status = 0;
    bool tooLarge = false;
    bool late = false;
    std::string body;
    auto keepGoing = [&] {
        if (state.abandoned.load(std::memory_order_relaxed)) return false;
        if (Clock::now() > deadline) late = true;
        return !late;
    };
    httplib::Result result = client.Get(
        target.path, httplib::Headers{},
        [&](const httplib::Response& response) {
            status = response.status;
            return Success(status) && keepGoing();
        },
        [&](const char* data, size_t length) {
            if (body.size() + length > options.maxBodyBytes) {
                tooLarge = true;
                return false;
            }
            body.append(data, length);
            return keepGoing();
        },
        [&](uint64_t, uint64_t) { return keepGoing(); });

    if (state.abandoned.load(std::memory_order_relaxed)) return;
    const std::string timedOut = "timed out after " + Seconds(options.timeoutSeconds) + " s";
    state.status = status;
    if (tooLarge) {
        state.error = "response larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (status != 0 && !Success(status)) {
        state.error = "HTTP " + std::to_string(status);
    } else if (late) {
        state.error = timedOut;
    } else if (!result) {
        switch (result.error()) {
        case httplib::Error::Connection:
            state.error = "could not connect to " + target.host + ":" + std::to_string(target.port);
            break;
        case httplib::Error::ConnectionTimeout:
            state.error = timedOut;
            break;
        case httplib::Error::Read:
            state.error = Clock::now() >= deadline ? timedOut : "connection lost while reading";
            break;
        case httplib::Error::Write:
            state.error = "could not send the request";
            break;
        default:
            state.error = "request failed (" + httplib::to_string(result.error()) + ")";
            break;
        }
    } else {
        state.text = std::move(body);
    }
}

}  // namespace

}  // namespace mw
