// A bare TCP client for the server tests: sends exactly the bytes it is given, from a chosen
// loopback address, and reads what comes back within a time bound.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <string_view>

namespace board::test {

class RawClient {
public:
    // Connects to 127.0.0.1:port from `from` (any address of 127.0.0.0/8 is this machine).
    explicit RawClient(int port, const char* from = "127.0.0.1") {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~RawClient() {
        if (fd_ >= 0) close(fd_);
    }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return connected_; }

    // Sends as much of `bytes` as the peer takes within `limit`; returns what was sent.
    size_t Send(std::string_view bytes, std::chrono::milliseconds limit = std::chrono::seconds(2)) {
        size_t sent = 0;
        auto end = std::chrono::steady_clock::now() + limit;
        while (sent < bytes.size() && std::chrono::steady_clock::now() < end) {
            ssize_t n = send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
            pollfd p{fd_, POLLOUT, 0};
            poll(&p, 1, 20);
        }
        return sent;
    }

    // Reads until the peer closes, `until` appears in what was read, or `limit` passes.
    std::string Read(std::chrono::milliseconds limit, std::string_view until = {}) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!closed_ && (until.empty() || got_.find(until) == std::string::npos)) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
            char buffer[16384];
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n > 0) got_.append(buffer, static_cast<size_t>(n));
            else if (n == 0 || (errno != EAGAIN && errno != EINTR)) closed_ = true;
        }
        return got_;
    }

    // True when the peer has closed the connection within `limit`.
    bool ClosedWithin(std::chrono::milliseconds limit) {
        Read(limit);
        return closed_;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    std::string got_;
};

}  // namespace board::test
