// The leaderboard server under attack on loopback: slow clients, idle connections and clients
// pushing huge request heads, all from other loopback addresses, while one normal client keeps
// adding scores and reading the board. Reports the normal client's latencies, the server's
// memory, whether every acknowledged add is kept and how fast SIGTERM ends the server.
#include "BenchServer.h"
#include "support/BoardProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Options {
    double seconds = 10;
    int slow = 64, idle = 400, pushers = 4;
    size_t pushBytes = 32u << 20;  // per pushing client
    int cpu = -1;                  // -1: the last core this process may use
};

// A non-blocking connection from `from` to 127.0.0.1:port, or -1 when it is not made within
// 200 ms (a full backlog).
int ConnectFrom(const std::string& from, int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0 &&
        errno != EINPROGRESS) {
        close(fd);
        return -1;
    }
    pollfd p{fd, POLLOUT, 0};
    int error = 0;
    socklen_t length = sizeof error;
    if (poll(&p, 1, 200) != 1 || getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 ||
        error != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// True when the server has closed `fd` (data is read and thrown away).
bool Closed(int fd) {
    char buffer[4096];
    while (true) {
        ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) continue;
        return n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
    }
}

struct AttackCounts {
    std::atomic<long> reconnects{0}, pushed{0};
};

// Keeps `count` connections open from `addresses`; each sends `opening` once and then one byte
// of `drip` every second (nothing when `drip` is empty). A closed one is opened again.
void HoldConnections(int port, int count, const std::vector<std::string>& addresses,
                     const std::string& opening, bool drip, std::atomic<bool>& stop,
                     AttackCounts& counts) {
    std::vector<int> fds(static_cast<size_t>(count), -1);
    auto lastDrip = Clock::now();
    while (!stop) {
        bool dripNow = drip && Clock::now() - lastDrip >= 1s;
        if (dripNow) lastDrip = Clock::now();
        for (size_t i = 0; i < fds.size() && !stop; ++i) {
            if (fds[i] >= 0 && Closed(fds[i])) {
                close(fds[i]);
                fds[i] = -1;
                ++counts.reconnects;
            }
            if (fds[i] < 0) {
                fds[i] = ConnectFrom(addresses[i % addresses.size()], port);
                if (fds[i] >= 0 && !opening.empty())
                    send(fds[i], opening.data(), opening.size(), MSG_NOSIGNAL);
            } else if (dripNow) {
                send(fds[i], "a", 1, MSG_NOSIGNAL);
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    for (int fd : fds)
        if (fd >= 0) close(fd);
}

// Pushes a never-ending head of small header lines until `total` bytes are taken, reconnecting
// whenever the server closes the connection.
void PushHeads(int port, const std::string& from, size_t total, std::atomic<bool>& stop,
               AttackCounts& counts) {
    std::string block = "GET /lb/ HTTP/1.1\r\nHost: x\r\n";
    while (block.size() < 64 * 1024) block += "X-Pad: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n";
    size_t pushed = 0;
    while (!stop && pushed < total) {
        int fd = ConnectFrom(from, port);
        if (fd < 0) continue;
        ++counts.reconnects;
        while (!stop && pushed < total) {
            ssize_t n = send(fd, block.data(), block.size(), MSG_NOSIGNAL);
            if (n > 0) {
                pushed += static_cast<size_t>(n);
                counts.pushed += n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, 50);
            if (Closed(fd)) break;
        }
        close(fd);
    }
}

// One request on a fresh connection; the status, or 0 when no whole answer came within 5 s.
int Ask(int port, const std::string& target, std::string* body = nullptr) {
    int fd = ConnectFrom("127.0.0.1", port);
    if (fd < 0) return 0;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    auto end = Clock::now() + 5s;
    char buffer[16384];
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    size_t head = answer.find("\r\n\r\n");
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || head == std::string::npos) return 0;
    if (body) *body = answer.substr(head + 4);
    return std::atoi(answer.c_str() + 9);
}

std::vector<std::string> Addresses(int third, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i)
        out.push_back("127.0." + std::to_string(third) + "." + std::to_string(i));
    return out;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(values.size() * p))];
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) options.seconds = std::clamp(std::atof(argv[++i]), 1.0, 120.0);
        else if (arg == "--cpu" && i + 1 < argc) options.cpu = std::atoi(argv[++i]);
        else {
            std::cerr << "usage: meteorward_board_attack [--seconds S (1 to 120)] [--cpu C]\n";
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    char pattern[] = "/tmp/mwboard-attack-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    std::ofstream(dir / "board.ini") << "port = 0\nstore = sqlite\nmax_rows = 100000\n";
    auto codes = bench::Settings(bench::Capture(std::string(METEORWARD_BOARD_EXE) + " --config " +
                                                (dir / "board.ini").string() + " --new-boards 2>/dev/null"));
    int port = 0;
    int cpu = options.cpu >= 0 ? options.cpu : bench::LastCpu();
    pid_t pid = bench::StartServer(dir, cpu, port);
    if (pid < 0 || !codes.count("private_code")) {
        std::cerr << "the server did not start (see " << (dir / "server.log") << ")\n";
        return 1;
    }
    std::printf("server pinned to core %d; %d slow clients, %d idle connections, %d clients pushing "
                "%zu MB heads; %.0f s\n",
                cpu, options.slow, options.idle, options.pushers, options.pushBytes >> 20,
                options.seconds);

    std::atomic<bool> stop{false};
    AttackCounts slowCounts, idleCounts, pushCounts;
    std::vector<std::thread> attackers;
    attackers.emplace_back([&] {
        HoldConnections(port, options.slow, Addresses(3, 4), "GET /lb/ HTTP/1.1\r\nHost: x\r\nX-Slow: ",
                        true, stop, slowCounts);
    });
    attackers.emplace_back([&] {
        HoldConnections(port, options.idle, Addresses(2, 20), "", false, stop, idleCounts);
    });
    for (int i = 0; i < options.pushers; ++i)
        attackers.emplace_back([&, i] {
            PushHeads(port, "127.0.4." + std::to_string(i + 1), options.pushBytes, stop, pushCounts);
        });
    std::atomic<long> peakKb{0};
    std::thread memory([&] {
        while (!stop) {
            peakKb = std::max(peakKb.load(), mw::test::ResidentKb(pid));
            std::this_thread::sleep_for(50ms);
        }
    });
    std::this_thread::sleep_for(1s);  // let the attack build up

    const std::string base = "/lb/";
    std::vector<double> latencies;
    std::vector<std::string> acknowledged;
    long requests = 0, failures = 0;
    auto end = Clock::now() + std::chrono::duration<double>(options.seconds);
    for (long i = 0; Clock::now() < end; ++i) {
        std::string target, name = "n" + std::to_string(i);
        switch (i % 3) {
            case 0: target = base + codes["private_code"] + "/add/" + name + "/" + std::to_string(i) + "/2/x"; break;
            case 1: target = base + codes["public_code"] + "/pipe/"; break;
            default: target = base; break;
        }
        auto begin = Clock::now();
        int status = Ask(port, target);
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        ++requests;
        if (status != 200) ++failures;
        else if (i % 3 == 0) acknowledged.push_back(name);
        std::this_thread::sleep_for(2ms);
    }

    auto signalled = Clock::now();
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (Clock::now() - signalled > 5s) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(1ms);
    }
    double stopMs = std::chrono::duration<double, std::milli>(Clock::now() - signalled).count();
    stop = true;
    for (std::thread& t : attackers) t.join();
    memory.join();

    // Every acknowledged add is on the board after a restart.
    pid = bench::StartServer(dir, -1, port);
    std::string ranking;
    long lost = static_cast<long>(acknowledged.size());
    if (pid > 0 && Ask(port, base + codes["public_code"] + "/pipe/", &ranking) == 200) {
        std::set<std::string> listed;
        std::istringstream lines(ranking);
        std::string line;
        while (std::getline(lines, line)) listed.insert(line.substr(0, line.find('|')));
        lost = std::count_if(acknowledged.begin(), acknowledged.end(),
                             [&](const std::string& n) { return !listed.count(n); });
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    fs::remove_all(dir);

    double p50 = Percentile(latencies, 0.5), p99 = Percentile(latencies, 0.99);
    double worst = latencies.empty() ? 0 : *std::max_element(latencies.begin(), latencies.end());
    std::printf("attack: slow reconnects %ld, idle reconnects %ld, head bytes taken %.1f MB in %ld connections\n",
                slowCounts.reconnects.load(), idleCounts.reconnects.load(),
                static_cast<double>(pushCounts.pushed.load()) / (1 << 20), pushCounts.reconnects.load());
    std::printf("normal client: %ld requests, %ld not answered 200; p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
                requests, failures, p50, p99, worst);
    std::printf("server: peak RSS %.1f MB; SIGTERM to exit %.0f ms (exit %s); acknowledged adds %zu, lost %ld\n",
                static_cast<double>(peakKb.load()) / 1024, stopMs,
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "0" : "not clean",
                acknowledged.size(), lost);
    bool met = failures == 0 && p99 <= 50 && peakKb.load() <= 100 * 1024 && lost == 0 && stopMs <= 1000;
    std::printf("goals (all answered, p99 <= 50 ms, RSS <= 100 MB, none lost, stop <= 1 s): %s\n",
                met ? "met" : "NOT met");
    return met ? 0 : 1;
}
