// What a request shares with the transfer that carries it out: the native one (libcurl on a
// worker thread) or the browser's. The transfer sees only this state, never the HttpRequest.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace mw {

// Shared by a request and its transfer, so either may end first.
struct HttpRequestState {
    std::atomic<bool> done{false};
    std::atomic<bool> abandoned{false};
    // Written by the transfer before `done` is released, read by the owner after it is acquired.
    std::string error;
    std::string text;
    int status = 0;

    void Finish(std::string errorText, std::string body, int httpStatus) {
        error = std::move(errorText);
        text = std::move(body);
        status = httpStatus;
        done.store(true, std::memory_order_release);
    }
};

// A URL the request has already checked: scheme, host (without brackets) and port, for error texts.
struct HttpTarget {
    std::string url;
    std::string method = "GET";  // or "POST", with `body`
    std::string body;
    bool tls = false;
    std::string host;
    int port = 80;
};

// Starts carrying out `target` and returns at once; the transfer finishes `state` when it ends,
// or stops early and drops its result once `state->abandoned` is set. Counts itself in
// HttpTransfersRunning() while it lives.
void StartHttpTransfer(std::shared_ptr<HttpRequestState> state, HttpTarget target,
                       const HttpRequest::Options& options);

std::atomic<int>& HttpTransfersRunning();

}  // namespace mw
