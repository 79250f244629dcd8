// The native transfer of an HttpRequest: libcurl on a detached worker thread, driven in 50 ms
// steps so a dropped request ends its worker promptly. (The browser build's is BrowserHttp.cpp.)
#ifndef __EMSCRIPTEN__
#include "engine/net/internal/HttpTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace mw {

namespace {

constexpr int kPollMilliseconds = 50;

bool Success(long status) { return status >= 200 && status <= 299; }

std::string Seconds(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", seconds);
    return buffer;
}

// One transfer's running state; lives on the worker's stack.
struct Transfer {
    HttpRequestState& state;
    const HttpTarget& target;
    const HttpRequest::Options& options;
    CURL* easy = nullptr;
    std::string body;
    size_t headerBytes = 0;
    long status = 0;
    // Set by a callback that stopped the transfer; wins over libcurl's own code.
    std::string error;
    // "HTTP N" for an answer outside 200-299, whose body is still read (a little of it): the
    // server's reason.
    std::string statusError;
    char detail[CURL_ERROR_SIZE] = {};
};

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    t.headerBytes += bytes;
    if (t.headerBytes > HttpRequest::kMaxHeaderBytes) {
        t.error = "response headers larger than " + std::to_string(HttpRequest::kMaxHeaderBytes) + " bytes";
        return CURL_WRITEFUNC_ERROR;
    }
    const std::string_view line(data, bytes);
    if (line != "\r\n" && line != "\n") return bytes;
    // The end of a head. An interim one (100 Continue) is followed by the real answer.
    long code = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 100 && code <= 199) return bytes;
    t.status = code;
    if (!Success(code)) {
        t.statusError = "HTTP " + std::to_string(code);
        return bytes;
    }
    curl_off_t length = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length > 0 && static_cast<unsigned long long>(length) > t.options.maxBodyBytes) {
        t.error = "response larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
        return CURL_WRITEFUNC_ERROR;
    }
    return bytes;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (!t.statusError.empty()) {
        // Only the start of a refusal's body is kept; the rest is not waited for.
        const size_t room = HttpRequest::kMaxErrorBodyBytes - t.body.size();
        t.body.append(data, std::min(bytes, room));
        return bytes < room ? bytes : CURL_WRITEFUNC_ERROR;
    }
    if (t.body.size() + bytes > t.options.maxBodyBytes) {
        t.error = "response larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
        return CURL_WRITEFUNC_ERROR;
    }
    t.body.append(data, bytes);
    return bytes;
}

std::string HostPort(const HttpTarget& target) {
    return target.host + ":" + std::to_string(target.port);
}

// The request's error text for libcurl's result: the same words whatever the transport.
std::string ErrorText(const Transfer& t, CURLcode code) {
    const std::string detail = t.detail;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "timed out after " + Seconds(t.options.timeoutSeconds) + " s";
    case CURLE_COULDNT_RESOLVE_HOST:
        return "could not connect to " + HostPort(t.target) + " (unknown host)";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "could not connect to the proxy (unknown host)";
    case CURLE_COULDNT_CONNECT:
        return "could not connect to " + HostPort(t.target);
    case CURLE_SEND_ERROR:
        return "could not send the request";
    case CURLE_GOT_NOTHING:
        return "connection closed without an answer";
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
        return "connection lost while reading";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "bad response";
    case CURLE_TOO_MANY_REDIRECTS:
        return "redirected";
    case CURLE_PEER_FAILED_VERIFICATION: {
        // libcurl tells the two refusals apart only in its words.
        constexpr std::string_view problem = "SSL certificate problem: ";
        const size_t at = detail.find(problem);
        if (at == std::string::npos && detail.find("subject name") != std::string::npos)
            return "certificate does not match the host name " + t.target.host;
        return "certificate not trusted (" +
               (at == std::string::npos ? detail : detail.substr(at + problem.size())) + ")";
    }
    case CURLE_SSL_CACERT_BADFILE:
        return "the CA file cannot be read";
    case CURLE_SSL_CONNECT_ERROR:
        return "TLS handshake failed";
    default:
        return std::string("request failed (") + curl_easy_strerror(code) + ")";
    }
}

void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Runs on the worker. Touches nothing but `state` and its own locals.
void Run(HttpRequestState& state, const HttpTarget& target, const HttpRequest::Options& options) {
    Transfer t{state, target, options};
    t.easy = curl_easy_init();
    CURLM* multi = curl_multi_init();
    if (!t.easy || !multi) {
        if (t.easy) curl_easy_cleanup(t.easy);
        if (multi) curl_multi_cleanup(multi);
        state.Finish("request failed (no memory)", {}, 0);
        return;
    }
    CURL* easy = t.easy;
    curl_easy_setopt(easy, CURLOPT_URL, target.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The URL goes out as given: its arguments are escaped already and "/./" is not ours to fold.
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    // A ranking address that moves is a setting to change, not something to follow.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000.0 + 0.5));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.timeoutSeconds * 1000.0 + 0.5));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Ending early must not wait for a name lookup still running on libcurl's resolver thread.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.detail);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_slist* headers = nullptr;
    if (target.method == "POST") {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, target.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(target.body.size()));
        // No "Expect: 100-continue" wait before the body: the server reads what it is sent.
        headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
        if (headers) headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }
    curl_multi_add_handle(multi, easy);

    CURLcode result = CURLE_OK;
    bool dropped = false;
    for (int running = 1;;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        if (running == 0) {
            int queued = 0;
            for (CURLMsg* message; (message = curl_multi_info_read(multi, &queued));)
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            break;
        }
        if (state.abandoned.load(std::memory_order_relaxed)) {
            dropped = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
    }
    if (!dropped) {
        if (result == CURLE_OK && t.status == 0) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.status);
        if (result == CURLE_OK && !Success(t.status)) t.error = "HTTP " + std::to_string(t.status);
        const int status = static_cast<int>(t.status);
        if (!t.statusError.empty()) state.Finish(std::move(t.statusError), std::move(t.body), status);
        else if (!t.error.empty()) state.Finish(std::move(t.error), {}, status);
        else if (result != CURLE_OK) state.Finish(ErrorText(t, result), {}, status);
        else state.Finish({}, std::move(t.body), status);
    }
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
}

}  // namespace

void StartHttpTransfer(std::shared_ptr<HttpRequestState> state, HttpTarget target,
                       const HttpRequest::Options& options) {
    InitialiseOnce();
    HttpTransfersRunning().fetch_add(1);
    try {
        std::thread([state, target = std::move(target), options]() mutable {
            try {
                Run(*state, target, options);
            } catch (const std::exception& e) {
                state->Finish(std::string("request failed: ") + e.what(), {}, 0);
            } catch (...) {
                state->Finish("request failed", {}, 0);
            }
            state.reset();
            HttpTransfersRunning().fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        HttpTransfersRunning().fetch_sub(1);
        state->Finish("could not start the request", {}, 0);
    }
}

}  // namespace mw

#endif  // __EMSCRIPTEN__
