// The browser's fetch behind HttpRequest: the page's requests, answered between frames.
#ifdef __EMSCRIPTEN__
#include "engine/net/internal/HttpTransfer.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace mw {

namespace {

// One fetch in flight. It holds the request's state, so a request dropped meanwhile costs nothing
// but the answer, which is thrown away.
struct InFlight {
    std::shared_ptr<HttpRequestState> state;
    std::string where;
    HttpRequest::Options options;
    // A POST's body, kept until the fetch ends.
    std::string body;
    double startMs = 0;
    bool finished = false;
};

std::string Seconds(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", seconds);
    return buffer;
}

void Finish(InFlight& f, std::string error, std::string text, int status) {
    if (f.finished) return;
    f.finished = true;
    if (f.state->abandoned.load(std::memory_order_relaxed)) return;
    f.state->error = std::move(error);
    f.state->text = std::move(text);
    f.state->status = status;
    f.state->done.store(true, std::memory_order_release);
}

std::string TooLarge(const InFlight& f) {
    return "response larger than " + std::to_string(f.options.maxBodyBytes) + " bytes";
}

// Ends our part in a fetch. emscripten_fetch_close would call onerror again for one still running
// (and leaves its XMLHttpRequest running), so the callbacks go first and a running one is aborted.
void Close(emscripten_fetch_t* fetch, bool running) {
    auto* f = static_cast<InFlight*>(fetch->userData);
    fetch->__attributes.onsuccess = nullptr;
    fetch->__attributes.onerror = nullptr;
    fetch->__attributes.onprogress = nullptr;
    fetch->__attributes.onreadystatechange = nullptr;
    if (running) {
        EM_ASM({ var xhr = Fetch.xhrs[$0 - 1]; if (xhr) { xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null; xhr.abort(); } }, fetch->id);
        fetch->readyState = 4;
    }
    emscripten_fetch_close(fetch);
    delete f;
}

void OnSuccess(emscripten_fetch_t* fetch) {
    auto* f = static_cast<InFlight*>(fetch->userData);
    if (fetch->numBytes > f->options.maxBodyBytes) Finish(*f, TooLarge(*f), {}, fetch->status);
    else Finish(*f, {}, std::string(fetch->data, static_cast<size_t>(fetch->numBytes)), fetch->status);
    Close(fetch, false);
}

void OnError(emscripten_fetch_t* fetch) {
    auto* f = static_cast<InFlight*>(fetch->userData);
    const int status = fetch->status;
    if (status >= 100) {
        // The start of the answer's body: the server's reason.
        const size_t kept = fetch->data ? std::min<size_t>(static_cast<size_t>(fetch->numBytes), HttpRequest::kMaxErrorBodyBytes) : 0;
        Finish(*f, "HTTP " + std::to_string(status), std::string(fetch->data ? fetch->data : "", kept), status);
    } else if (emscripten_get_now() - f->startMs >= f->options.timeoutSeconds * 1000.0 - 50.0) {
        Finish(*f, "timed out after " + Seconds(f->options.timeoutSeconds) + " s", {}, 0);
    } else {
        // The browser tells a page nothing more: refused, unknown host, offline and an answer the
        // page may not read (no CORS header for its origin) all arrive as status 0.
        Finish(*f, "could not connect to " + f->where, {}, 0);
    }
    Close(fetch, fetch->readyState != 4);
}

void OnProgress(emscripten_fetch_t* fetch) {
    auto* f = static_cast<InFlight*>(fetch->userData);
    const uint64_t seen = fetch->dataOffset + fetch->numBytes;
    // A refusal's body is cut to its start when it arrives.
    if (fetch->status >= 300 || (fetch->status > 0 && fetch->status < 200)) return;
    if (seen > f->options.maxBodyBytes || fetch->totalBytes > f->options.maxBodyBytes) {
        // A body over the bound is an error, never truncated; the rest is not loaded.
        Finish(*f, TooLarge(*f), {}, fetch->status);
        Close(fetch, true);
    }
}

}  // namespace

void StartHttpTransfer(std::shared_ptr<HttpRequestState> state, HttpTarget target,
                       const HttpRequest::Options& options) {
    const std::string& url = target.url;
    auto* f = new InFlight{std::move(state), target.host + ":" + std::to_string(target.port), options,
                           std::move(target.body), emscripten_get_now()};
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // A POST names no content type, so the browser sends it as a simple request (no preflight
    // to a board on another origin).
    std::strcpy(attr.requestMethod, target.method == "POST" ? "POST" : "GET");
    if (target.method == "POST") {
        attr.requestData = f->body.data();
        attr.requestDataSize = f->body.size();
    }
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::ceil(options.timeoutSeconds * 1000.0));
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    attr.userData = f;
    if (!emscripten_fetch(&attr, url.c_str())) {
        Finish(*f, "could not start the request", {}, 0);
        delete f;
    }
}

}  // namespace mw

#endif  // __EMSCRIPTEN__
