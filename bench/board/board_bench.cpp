// Throughput and latency of the leaderboard server on loopback: adds and ranking reads per second
// from several client threads, with the 50th and 99th percentile latency, on each store.
#include "BenchServer.h"

#include <httplib.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using bench::Capture;
using bench::Settings;
using bench::StartServer;

struct Options {
    double seconds = 3.0;
    int threads = 8;
    int cpu = -1;  // the core the server is pinned to; -1: the last one this process may use
    // --store replaces this whole list with its one value, so both defaults run only when the
    // option is absent.
    std::vector<std::string> stores = {"sqlite", "postgresql"};
};

// Failed requests count in the rate and the percentiles too, so read those figures together with
// failures.
struct Phase {
    double perSecond = 0;
    double p50Ms = 0, p99Ms = 0;
    long failures = 0;
};

// Runs `threads` clients, each on its own keep-alive connection, for `seconds`.
template <class PathFor>
Phase Load(int port, const Options& options, PathFor pathFor) {
    // One list per thread, sized before any thread starts and merged only after the joins, so the
    // samples need no lock.
    std::vector<std::vector<double>> latencies(static_cast<size_t>(options.threads));
    std::atomic<long> failures{0};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    auto start = Clock::now();
    for (int t = 0; t < options.threads; ++t)
        threads.emplace_back([&, t] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(10);
            auto& mine = latencies[static_cast<size_t>(t)];
            // The flag is tested only between requests, so a thread can overrun the period by the
            // request it is waiting for. Relaxed order is enough because the flag carries no other
            // data.
            for (long i = 0; !stop.load(std::memory_order_relaxed); ++i) {
                std::string path = pathFor(t, i);
                auto begin = Clock::now();
                auto result = client.Get(path.c_str());
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin)
                                   .count());
                if (!result || result->status != 200) ++failures;
            }
        });
    std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
    stop = true;
    for (std::thread& t : threads) t.join();
    // Measured after the joins rather than taken from options.seconds, so the requests that
    // overran are divided by the time they really took.
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Phase phase;
    phase.failures = failures;
    // With no samples, as with --threads 0, the indexing below would read past the end; the zeroed
    // phase is returned instead.
    if (all.empty()) return phase;
    phase.perSecond = static_cast<double>(all.size()) / elapsed;
    phase.p50Ms = all[all.size() / 2];
    // For 200 sorted samples p50 is index 100 and p99 index 198; a single sample serves as both.
    phase.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return phase;
}

void Report(const std::string& store, const char* what, const Phase& phase, int threads) {
    std::printf("%-11s %-28s %9.0f /s   p50 %7.2f ms   p99 %7.2f ms   failed %ld\n",
                store.c_str(), what, phase.perSecond, phase.p50Ms, phase.p99Ms, phase.failures);
    (void)threads;
}

bool RunStore(const std::string& store, const Options& options) {
    char pattern[] = "/tmp/mwboard-bench-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    std::string settings = "port = 0\nthreads = 32\n";
    fs::path cluster = dir / "pg";
    if (store == "postgresql") {
        std::string line = bench::StartCluster(cluster);
        if (line.empty()) {
            fs::remove_all(dir);
            return false;
        }
        settings += "store = postgresql\npostgres = " + line + "\n";
    } else {
        settings += "store = sqlite\n";
        settings += store == "sqlite-normal" ? "sqlite_sync = normal\n" : "sqlite_sync = full\n";
    }
    std::ofstream(dir / "board.ini") << settings;
    auto codes = Settings(Capture(std::string(METEORWARD_BOARD_EXE) + " --config " +
                                  (dir / "board.ini").string() + " --new-boards 2>/dev/null"));
    int port = 0;
    int cpu = options.cpu >= 0 ? options.cpu : bench::LastCpu();
    pid_t pid = StartServer(dir, cpu, port);
    bool ok = pid > 0 && codes.count("private_code");
    if (ok) {
        const std::string add = "/lb/" + codes["private_code"] + "/add/";
        Phase adds = Load(port, options, [&](int t, long i) {
            // New names mostly, so most adds insert; every tenth raises an existing entry.
            long n = i % 10 == 9 ? i / 2 : i;
            return add + "p" + std::to_string(t) + "x" + std::to_string(n) + "/" +
                   std::to_string((i * 7919) % 100000) + "/3/Pilot+X_desktop";
        });
        Report(store, "add (new names, some raised)", adds, options.threads);
        const std::string pipe = "/lb/" + codes["public_code"] + "/pipe/";
        Phase reads = Load(port, options, [&](int, long) { return pipe; });
        Report(store, "pipe (1,000 lines)", reads, options.threads);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    } else {
        std::cerr << store << ": the server did not start (see " << (dir / "server.log") << ")\n";
    }
    if (store == "postgresql") bench::StopCluster(cluster);
    fs::remove_all(dir);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--seconds" && i + 1 < argc) options.seconds = std::atof(argv[++i]);
        else if (arg == "--threads" && i + 1 < argc) options.threads = std::atoi(argv[++i]);
        else if (arg == "--cpu" && i + 1 < argc) options.cpu = std::atoi(argv[++i]);
        else if (arg == "--store" && i + 1 < argc) options.stores = {argv[++i]};
        else {
            std::cerr << "usage: meteorward_board_bench [--seconds S] [--threads N] [--cpu C]"
                         " [--store sqlite|sqlite-normal|postgresql]\n";
            return 2;
        }
    }
    // A write to a closed connection then returns an error, counted as a failure, instead of
    // ending the benchmark.
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("%d client threads, %.1f s per phase, server pinned to one core\n",
                options.threads, options.seconds);
    bool ok = true;
    // RunStore stands left of && so that a failed store does not keep the later ones from running.
    for (const std::string& store : options.stores) ok = RunStore(store, options) && ok;
    return ok ? 0 : 1;
}
