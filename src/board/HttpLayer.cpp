// The board's HTTP front on libmicrohttpd: epoll event loops, so a slow or idle client costs a
// connection slot and a few KB, never a thread.
#include "board/HttpLayer.h"

#include <microhttpd.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_set>

namespace board {

namespace {

using Clock = std::chrono::steady_clock;

// What the front knows of one open connection, for the head deadlines.
struct Connection {
    int fd = -1;
    Clock::time_point waitStart;  // connected, or answered its last request
    bool lineSeen = false;        // the request line of the next request has arrived
    bool busy = false;            // its head is in; a request is being read or answered
    // Set once the reaper has shut the socket. The entry stays in the set until the library
    // reports the connection closed, so without this mark each pass would shut it down again.
    bool cut = false;             // closed for being late
};

// One request from its request line to its answer.
struct Call {
    // Guards connection, suspended, ready and answer once the handler has been called: from then
    // on an event loop and the answering thread may both touch them.
    std::mutex mutex;
    MHD_Connection* connection = nullptr;  // null once the request has ended
    std::string target, method, body;
    std::string origin, corsMethod, ifNoneMatch, acceptEncoding;
    bool started = false, wantsBody = false, dispatched = false, suspended = false, ready = false,
         tooLarge = false;
    Answer answer;
};

using CallHolder = std::shared_ptr<Call>;

}  // namespace

// Everything the library's callbacks, the reaper and the answering threads share. A request passes
// through OnRequestLine, which creates its Call, then OnRequest, which gathers it and hands it to
// the handler. Deliver stores the answer, a later OnRequest queues it, and OnCompleted lets the
// Call go. The callbacks run on the event loops, Deliver on whatever thread answers, and Reap on
// its own thread.
struct HttpLayer::Impl {
    HttpLimits limits;
    HttpHandler handler;
    LogLine log;
    MHD_Daemon* daemon = nullptr;
    bool quiesced = false;

    // Guards the set and the fields of each Connection in it, since several event loops and the
    // reaper use them.
    std::mutex connectionsMutex;
    std::unordered_set<Connection*> connections;

    std::mutex outstandingMutex;
    std::condition_variable outstandingDone;
    int outstanding = 0;  // calls handed to the handler and not yet answered

    std::mutex reaperMutex;
    std::condition_variable reaperWake;
    bool reaperStop = false;
    std::thread reaper;

    // Gives the record that OnConnection stored in the socket context, or null when there is none.
    // Callers hold connectionsMutex while they use it.
    static Connection* ConnectionOf(MHD_Connection* connection) {
        const MHD_ConnectionInfo* info =
            MHD_get_connection_info(connection, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
        return info ? static_cast<Connection*>(info->socket_context) : nullptr;
    }

    static void OnConnection(void* self, MHD_Connection* connection, void** socketContext,
                             MHD_ConnectionNotificationCode code) {
        auto* impl = static_cast<Impl*>(self);
        std::lock_guard lock(impl->connectionsMutex);
        if (code == MHD_CONNECTION_NOTIFY_STARTED) {
            auto* c = new Connection;
            const MHD_ConnectionInfo* info =
                MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
            // With no descriptor to shut, fd stays -1 and Reap passes the connection over.
            c->fd = info ? info->connect_fd : -1;
            c->waitStart = Clock::now();
            impl->connections.insert(c);
            *socketContext = c;
        } else if (auto* c = static_cast<Connection*>(*socketContext)) {
            // The socket is still open here, so the reaper never shuts down a reused descriptor.
            impl->connections.erase(c);
            delete c;
            *socketContext = nullptr;
        }
    }

    // The request line has arrived: keep the raw target (the library unescapes its own copy).
    static void* OnRequestLine(void* self, const char* uri, MHD_Connection* connection) {
        auto* impl = static_cast<Impl*>(self);
        {
            std::lock_guard lock(impl->connectionsMutex);
            if (Connection* c = ConnectionOf(connection)) c->lineSeen = true;
        }
        // The library carries a single raw pointer per request, so it gets a heap-allocated
        // shared_ptr. The Call can then outlive the request when an answer arrives after the
        // client has gone.
        auto* holder = new CallHolder(std::make_shared<Call>());
        (*holder)->connection = connection;
        (*holder)->target = uri ? uri : "";
        return holder;
    }

    // Runs when a request ends, answered or broken off. Clearing the pointer under the call's
    // mutex keeps a late Deliver from resuming a connection that has moved on; the Call itself
    // lives until the answer callback drops its share.
    static void OnCompleted(void* self, MHD_Connection* connection, void** context,
                            MHD_RequestTerminationCode) {
        auto* impl = static_cast<Impl*>(self);
        if (auto* holder = static_cast<CallHolder*>(*context)) {
            {
                std::lock_guard lock((*holder)->mutex);
                (*holder)->connection = nullptr;
            }
            delete holder;
            *context = nullptr;
        }
        std::lock_guard lock(impl->connectionsMutex);
        if (Connection* c = ConnectionOf(connection)) {
            // On a kept-alive connection the wait for the next request starts here, so both head
            // deadlines count from the end of the last one.
            c->busy = false;
            c->lineSeen = false;
            c->waitStart = Clock::now();
        }
    }

    // Turns an Answer into a library response and queues it. MHD_NO, from here or from OnRequest,
    // makes the library close the connection without an answer.
    static MHD_Result Queue(MHD_Connection* connection, const Answer& answer) {
        MHD_Response* response = nullptr;
        if (answer.file) {
            // The library closes its own copy of the descriptor once the answer is sent.
            int fd = dup(answer.file->fd);
            if (fd < 0) return MHD_NO;
            response = MHD_create_response_from_fd64(answer.file->size, fd);
            if (!response) close(fd);
        } else {
            // The text is copied because the Answer may be a temporary, as with the 431 and 413
            // answers, and is gone before the bytes are sent.
            response = MHD_create_response_from_buffer(
                answer.text.size(), const_cast<char*>(answer.text.data()), MHD_RESPMEM_MUST_COPY);
        }
        if (!response) return MHD_NO;
        MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE,
                                answer.contentType.c_str());
        for (const auto& [name, value] : answer.headers)
            MHD_add_response_header(response, name.c_str(), value.c_str());
        MHD_Result queued =
            MHD_queue_response(connection, static_cast<unsigned>(answer.status), response);
        // Drops only this function's reference; a queued response holds its own until it has been
        // sent.
        MHD_destroy_response(response);
        return queued;
    }

    // The library calls this several times per request: once with the head, once for each piece of
    // body, once more with no data at the end, and again after a suspended connection is resumed.
    // The flags in the Call tell these visits apart.
    static MHD_Result OnRequest(void* self, MHD_Connection* connection, const char*,
                                const char* method, const char*, const char* data,
                                size_t* dataSize, void** context) {
        auto* impl = static_cast<Impl*>(self);
        auto* holder = static_cast<CallHolder*>(*context);
        if (!holder) return MHD_NO;
        Call& call = **holder;
        if (!call.started) {
            call.started = true;
            call.method = method ? method : "";
            {
                std::lock_guard lock(impl->connectionsMutex);
                if (Connection* c = ConnectionOf(connection)) c->busy = true;
            }
            // With no iterator the library only counts the values. At the default of 40, a head
            // with 40 lines passes and one with 41 is answered 431 without reaching the handler.
            int lines = MHD_get_connection_values(connection, MHD_HEADER_KIND, nullptr, nullptr);
            if (lines > impl->limits.maxHeaderLines)
                return Queue(connection, {431, "too many header lines"});
            auto header = [connection](const char* name) {
                const char* value = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, name);
                return std::string(value ? value : "");
            };
            call.origin = header("Origin");
            call.corsMethod = header("Access-Control-Request-Method");
            call.ifNoneMatch = header(MHD_HTTP_HEADER_IF_NONE_MATCH);
            call.acceptEncoding = header(MHD_HTTP_HEADER_ACCEPT_ENCODING);
            // Only a POST to a server that takes bodies is read further; anything else is answered
            // from its head, and whatever body it has is never read.
            call.wantsBody = call.method == "POST" && impl->limits.maxBodyBytes > 0;
            const char* length = MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            const bool hasBody =
                (length && std::strcmp(length, "0") != 0) ||
                MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_TRANSFER_ENCODING);
            // Returning here asks for the next call, which brings body data or, with none, goes on
            // to the handler. A request with an unwanted body falls through instead and is handed
            // over during this first call.
            if (call.wantsBody || !hasBody) return MHD_YES;
        } else if (*dataSize && !call.wantsBody) {
            *dataSize = 0;
            return MHD_YES;
        }
        if (*dataSize) {
            // Checked before appending, so the body held never exceeds the limit: with a limit of
            // 100 and 60 bytes held, 40 more fit and 41 set the flag. Setting *dataSize to 0 tells
            // the library that the piece was consumed; the 413 follows once the body has ended.
            if (call.body.size() + *dataSize > impl->limits.maxBodyBytes) call.tooLarge = true;
            else call.body.append(data, *dataSize);
            *dataSize = 0;
            return MHD_YES;
        }
        if (call.tooLarge) return Queue(connection, {413, "request body too large"});
        if (!call.dispatched) {
            // Set before the handler runs, so the call that follows a resume does not hand the
            // request over a second time.
            call.dispatched = true;
            {
                // Counted before the handler is called, because the handler may answer at once and
                // Deliver would then take the count below zero.
                std::lock_guard lock(impl->outstandingMutex);
                ++impl->outstanding;
            }
            // The views in HttpCall point into this Call. The callback's share keeps them valid
            // for as long as the handler holds on to the callback, even after OnCompleted.
            std::shared_ptr<Call> shared = *holder;
            impl->handler(HttpCall{call.method, call.target, call.body, call.origin,
                                   call.corsMethod, call.ifNoneMatch, call.acceptEncoding},
                          [impl, shared](Answer answer) { impl->Deliver(*shared, std::move(answer)); });
        }
        // Taken only after the handler returns, since an immediate answer locks the same mutex in
        // Deliver. Testing ready and suspending under one lock leaves no gap: either the answer is
        // already here and is queued now, or Deliver sees suspended and resumes the connection.
        std::lock_guard lock(call.mutex);
        if (call.ready) return Queue(connection, call.answer);
        if (!call.suspended) {
            call.suspended = true;
            MHD_suspend_connection(connection);
        }
        return MHD_YES;
    }

    void Deliver(Call& call, Answer answer) {
        {
            std::lock_guard lock(call.mutex);
            // A second answer to the same call is dropped before it can lower the outstanding
            // count again.
            if (call.ready) return;
            call.ready = true;
            call.answer = std::move(answer);
            // If the connection is not suspended, OnRequest has yet to check ready and will find
            // the answer itself. If connection is null the client has gone, and only the count
            // below still matters.
            if (call.suspended && call.connection) {
                call.suspended = false;
                MHD_resume_connection(call.connection);
            }
        }
        std::lock_guard lock(outstandingMutex);
        if (--outstanding == 0) outstandingDone.notify_all();
    }

    // Shuts the socket of every connection whose head is late; the event loop then sees the end
    // of the stream and closes it.
    void Reap() {
        std::unique_lock wait(reaperMutex);
        // Wakes every 100 ms, so a late connection may last about that much beyond its deadline;
        // setting reaperStop ends the loop without waiting out the interval.
        while (!reaperWake.wait_for(wait, std::chrono::milliseconds(100), [this] { return reaperStop; })) {
            auto now = Clock::now();
            std::lock_guard lock(connectionsMutex);
            for (Connection* c : connections) {
                if (c->busy || c->cut || c->fd < 0) continue;
                // Both limits run from waitStart. With the defaults, a silent client is cut after
                // 2 s, while one whose request line came at 1.5 s has until 5 s for the rest of
                // its head.
                bool late = now - c->waitStart > limits.headTime ||
                            (!c->lineSeen && now - c->waitStart > limits.requestLineTime);
                if (!late) continue;
                shutdown(c->fd, SHUT_RDWR);
                c->cut = true;
            }
        }
    }
};

HttpLayer::HttpLayer(HttpLimits limits, HttpHandler handler, LogLine log)
    : impl_(std::make_unique<Impl>()) {
    impl_->limits = std::move(limits);
    impl_->handler = std::move(handler);
    impl_->log = std::move(log);
}

HttpLayer::~HttpLayer() { Stop(); }

int HttpLayer::Start(const std::string& address, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(address.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
        error = "cannot resolve " + address;
        return -1;
    }
    // Copied out so that the resolver's list can be freed; the daemon's options point at this copy
    // until MHD_start_daemon returns. Only the first address found is used.
    sockaddr_storage bind{};
    std::memcpy(&bind, found->ai_addr, found->ai_addrlen);
    bool six = found->ai_family == AF_INET6;
    freeaddrinfo(found);

    const HttpLimits& l = impl_->limits;
    bool tls = !l.tlsCertPem.empty() && !l.tlsKeyPem.empty();
    if (tls && MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES) {
        error = "this build of libmicrohttpd has no TLS";
        return -1;
    }
    // Suspending must be allowed at start for OnRequest to set a connection aside, and the
    // inter-thread channel lets a resume from another thread wake the loop that owns it.
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ITC;
    if (six) flags |= MHD_USE_IPv6;
    if (tls) flags |= MHD_USE_TLS;

    std::vector<MHD_OptionItem> options = {
        {MHD_OPTION_SOCK_ADDR, 0, &bind},
        {MHD_OPTION_CONNECTION_MEMORY_LIMIT, static_cast<intptr_t>(l.connectionMemory), nullptr},
        {MHD_OPTION_CONNECTION_LIMIT, static_cast<intptr_t>(l.connections), nullptr},
        {MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<intptr_t>(l.perAddress), nullptr},
        {MHD_OPTION_CONNECTION_TIMEOUT, static_cast<intptr_t>(l.idleSeconds), nullptr},
        {MHD_OPTION_LISTEN_BACKLOG_SIZE, static_cast<intptr_t>(l.backlog), nullptr},
        {MHD_OPTION_NOTIFY_CONNECTION, reinterpret_cast<intptr_t>(&Impl::OnConnection), impl_.get()},
        {MHD_OPTION_URI_LOG_CALLBACK, reinterpret_cast<intptr_t>(&Impl::OnRequestLine), impl_.get()},
        {MHD_OPTION_NOTIFY_COMPLETED, reinterpret_cast<intptr_t>(&Impl::OnCompleted), impl_.get()},
    };
    // The library takes a pool size only above 1; without the option it runs a single event loop.
    if (l.threads > 1)
        options.push_back({MHD_OPTION_THREAD_POOL_SIZE, static_cast<intptr_t>(l.threads), nullptr});
    if (tls) {
        // These pointers lead into impl_->limits, not into a local copy, so the text stays in
        // place while the daemon runs.
        options.push_back({MHD_OPTION_HTTPS_MEM_CERT, 0, const_cast<char*>(l.tlsCertPem.c_str())});
        options.push_back({MHD_OPTION_HTTPS_MEM_KEY, 0, const_cast<char*>(l.tlsKeyPem.c_str())});
    }
    options.push_back({MHD_OPTION_END, 0, nullptr});

    impl_->daemon = MHD_start_daemon(flags, static_cast<uint16_t>(port), nullptr, nullptr,
                                     &Impl::OnRequest, impl_.get(), MHD_OPTION_ARRAY,
                                     options.data(), MHD_OPTION_END);
    if (!impl_->daemon) {
        error = tls ? "cannot listen (or the TLS certificate and key do not load)" : "cannot listen";
        return -1;
    }
    // Asks for the port really bound, which differs from the argument when that was 0.
    const MHD_DaemonInfo* info = MHD_get_daemon_info(impl_->daemon, MHD_DAEMON_INFO_BIND_PORT);
    // Started only once the daemon is up, so a failed Start leaves no thread behind to join.
    impl_->reaper = std::thread([impl = impl_.get()] { impl->Reap(); });
    return info ? info->port : port;
}

void HttpLayer::Quiesce() {
    if (!impl_->daemon || impl_->quiesced) return;
    impl_->quiesced = true;
    // The library gives up the listening socket here and leaves closing it to the caller. The
    // quiesced flag keeps Stop from doing this again after an earlier Quiesce.
    MHD_socket listener = MHD_quiesce_daemon(impl_->daemon);
    if (listener != MHD_INVALID_SOCKET) close(listener);
}

// The order matters: no new connections, then the outstanding answers, then the reaper, then the
// daemon. Does nothing if Start never succeeded or Stop has already run.
void HttpLayer::Stop() {
    if (!impl_->daemon) return;
    Quiesce();
    {
        // Calls still waiting (an add in the middle of its commit) are answered first; a
        // connection must not be closed while it is held aside.
        std::unique_lock lock(impl_->outstandingMutex);
        if (!impl_->outstandingDone.wait_for(lock, std::chrono::milliseconds(800),
                                             [this] { return impl_->outstanding == 0; }))
            impl_->log("stopping with " + std::to_string(impl_->outstanding) +
                       " requests unanswered");
    }
    // Answers just handed back still have to leave their event loop.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        // Set under the mutex the reaper waits with, so the change cannot fall between its test
        // and its sleep and be missed.
        std::lock_guard lock(impl_->reaperMutex);
        impl_->reaperStop = true;
    }
    impl_->reaperWake.notify_all();
    if (impl_->reaper.joinable()) impl_->reaper.join();
    MHD_stop_daemon(impl_->daemon);
    impl_->daemon = nullptr;
}

}  // namespace board
