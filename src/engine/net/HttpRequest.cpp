// One HTTP GET or POST run off the main thread and polled each frame (the online leaderboard's requests).
// This file checks the URL and keeps the request's side; the transfer itself lives apart
// (CurlTransfer.cpp natively, BrowserHttp.cpp in the browser).
#include "engine/net/HttpRequest.h"

#include "engine/net/internal/HttpTransfer.h"

#include <cctype>
#include <cmath>
#include <optional>

namespace mw {

namespace {

// Set through SetResponder and read by the constructor with no lock, so both belong on the main
// thread. While it is empty, requests go to the network.
HttpRequest::Responder g_responder;
const std::string kEmpty;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// http:// or https://; the path must already be escaped (no spaces, controls or raw non-ASCII bytes).
std::optional<HttpTarget> ParseUrl(std::string_view url, std::string& why) {
    HttpTarget target;
    target.url = std::string(url);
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
    // With no path, query or fragment this is npos, and the authority is the whole remainder. The
    // fragment is cut from `rest` only; `target.url` keeps the string as it was given.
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
        // For "[::1]:8080" the host becomes "::1" and `after` is ":8080". The brackets come first
        // because the address itself holds colons. "[]" leaves an empty host, which is refused
        // below.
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
    // No digits, as in "host" or "host:", keeps the scheme's default of 80 or 443.
    if (!portText.empty()) {
        int port = 0;
        for (char c : portText) {
            // The range is tested before each further digit, so `port` can't overflow however long
            // the text: "9999999" reaches 99999 after five digits and is refused at the sixth. A
            // last digit that takes it past the range is caught after the loop.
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
    return target;
}

}  // namespace

// Ends in one of three ways: answered by the responder, finished at once with a URL error, or
// handed to StartHttpTransfer. In the first two isDone() is already true when the constructor
// returns.
HttpRequest::HttpRequest(std::string url, Options options, std::string method, std::string body)
    : url_(std::move(url)), state_(std::make_shared<HttpRequestState>()) {
    if (method != "POST") method = "GET";
    // Comes before ParseUrl, so a responder also sees URLs that would be refused. `Call` only
    // refers to these strings, so it must not be kept after the responder returns.
    if (g_responder) {
        Reply reply = g_responder(Call{url_, method, body});
        state_->Finish(std::move(reply.error), std::move(reply.text), reply.status);
        return;
    }
    std::string why;
    std::optional<HttpTarget> target = ParseUrl(url_, why);
    if (!target) {
        state_->Finish(std::move(why), {}, 0);
        return;
    }
    // Written as a negated comparison so that NaN fails it too; zero, negative and infinite
    // timeouts also fall back to the default.
    if (!(options.timeoutSeconds > 0.0) || !std::isfinite(options.timeoutSeconds))
        options.timeoutSeconds = Options{}.timeoutSeconds;
    target->method = std::move(method);
    target->body = std::move(body);
    StartHttpTransfer(state_, std::move(*target), options);
}

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::make_unique<HttpRequest>(std::move(url), Options{});
}

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, Options options) {
    return std::make_unique<HttpRequest>(std::move(url), options);
}

std::unique_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body, Options options) {
    return std::make_unique<HttpRequest>(std::move(url), options, "POST", std::move(body));
}

// Only raises a flag. The worker holds its own reference to the state, so that outlives this
// object. Relaxed order is enough because no other data is published with the flag.
HttpRequest::~HttpRequest() { state_->abandoned.store(true, std::memory_order_relaxed); }

// The acquire pairs with the release in Finish, which is why the getters below check it before
// reading fields the worker writes.
bool HttpRequest::isDone() const { return state_->done.load(std::memory_order_acquire); }

// A reference taken before the end is to `kEmpty` and stays empty; call again once isDone() is
// true.
const std::string& HttpRequest::error() const { return isDone() ? state_->error : kEmpty; }

const std::string& HttpRequest::text() const { return isDone() ? state_->text : kEmpty; }

int HttpRequest::status() const { return isDone() ? state_->status : 0; }

std::string HttpRequest::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        // Unsigned, so bytes from 0x80 up give table indexes of 0 to 15: 0xC3 splits into 12 and 3
        // and becomes "%C3".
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

int HttpRequest::RunningWorkers() { return HttpTransfersRunning().load(); }

// Raised before a worker's thread is created and lowered after the worker lets go of its state, so
// a worker not yet scheduled is counted too.
std::atomic<int>& HttpTransfersRunning() {
    static std::atomic<int> running{0};
    return running;
}

void HttpRequest::SetResponder(Responder responder) { g_responder = std::move(responder); }

}  // namespace mw
