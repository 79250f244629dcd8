// What a request shares with whatever carries it: a worker thread on the desktop, the browser's
// fetch in the page.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"

namespace mw {

// Shared by a request and its carrier, so either may end first.
struct HttpRequestState {
    std::atomic<bool> done{false};
    std::atomic<bool> abandoned{false};
    // Written by the carrier before `done` is released, read by the owner after it is acquired.
    std::string error;
    std::string text;
    int status = 0;
};

// Browser build: starts the GET with the browser's fetch; its answer fills `state` between frames,
// with the same limits and error texts as the desktop client. `where` is "host:port" for messages.
void StartBrowserHttp(const std::shared_ptr<HttpRequestState>& state, const std::string& url,
                      const std::string& where, HttpRequest::Options options);

}  // namespace mw
