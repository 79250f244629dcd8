// A verified board flooded with replays on loopback: 1,000 submissions from 8 clients (by default) while one
// more client keeps reading the ranking. Reports replays verified per second (each server process
// and its checkers pinned to a core of its own), the time from submission to listed, how many
// were turned away (429), the reads' latency and the server's memory. On PostgreSQL several
// processes share one database and its queue of replays, the clients spread over them.
#include "BenchServer.h"
#include "support/BoardProcess.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(values.size() * p))];
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    int submissions = 1000, clients = 8, cpu = -1, processes = 1;
    std::string store = "sqlite";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--submissions" && i + 1 < argc) submissions = std::clamp(std::atoi(argv[++i]), 1, 10000);
        else if (arg == "--cpu" && i + 1 < argc) cpu = std::atoi(argv[++i]);
        else if (arg == "--clients" && i + 1 < argc) clients = std::clamp(std::atoi(argv[++i]), 1, 256);
        else if (arg == "--store" && i + 1 < argc) store = argv[++i];
        else if (arg == "--processes" && i + 1 < argc) processes = std::clamp(std::atoi(argv[++i]), 1, 4);
        else {
            std::cerr << "usage: meteorward_board_flood [--submissions N (1 to 10000)] [--clients N] [--cpu C]\n"
                         "                             [--store sqlite|postgresql] [--processes N (1 to 4, postgresql)]\n";
            return 2;
        }
    }
    if (store != "sqlite" && store != "postgresql") {
        std::cerr << "--store is sqlite or postgresql\n";
        return 2;
    }
    if (store == "sqlite") processes = 1;
    std::signal(SIGPIPE, SIG_IGN);
    char pattern[] = "/tmp/mwboard-flood-XXXXXX";
    fs::path dir = mkdtemp(pattern);
    // The game records a 400-second original-mode game (24,000 frames) for every submission.
    const std::string replayFile = (dir / "game.replay").string();
    bench::Capture(std::string(METEORWARD_GAME_EXE) + " --headless --data-dir '" + (dir / "data").string() +
                   "' --scene 1 --seed 7 --game-seconds 400 --record '" + replayFile + "' 2>/dev/null");
    std::ifstream in(replayFile, std::ios::binary);
    const std::string replay((std::istreambuf_iterator<char>(in)), {});
    if (replay.empty()) {
        std::cerr << "the game recorded no replay\n";
        return 1;
    }
    // Every client comes from 127.0.0.1 here, standing in for many addresses: no per-address cap.
    std::string settings = "port = 0\nverified = yes\nverify_workers = 1\nper_address_connections = 0\nmax_rows = 5000\n";
    if (store == "sqlite") {
        settings += "store = sqlite\nsqlite_path = " + (dir / "board.sqlite3").string() + "\n";
    } else {
        std::string conninfo = bench::StartCluster(dir / "pg");
        if (conninfo.empty()) return 1;
        settings += "store = postgresql\npostgres = " + conninfo + "\n";
    }
    std::vector<fs::path> homes;
    for (int p = 0; p < processes; ++p) {
        homes.push_back(dir / ("server" + std::to_string(p)));
        fs::create_directories(homes.back());
        std::ofstream(homes.back() / "board.ini") << settings;
    }
    auto codes = bench::Settings(bench::Capture(std::string(METEORWARD_BOARD_EXE) + " --config " +
                                                (homes[0] / "board.ini").string() + " --new-boards 2>/dev/null"));
    if (cpu < 0) cpu = bench::LastCpu();
    std::vector<pid_t> pids;
    std::vector<int> ports;
    for (int p = 0; p < processes; ++p) {
        int port = 0;
        pid_t pid = bench::StartServer(homes[p], std::max(0, cpu - p), port);
        if (pid < 0 || !codes.count("private_code")) {
            std::cerr << "the server did not start (see " << (homes[p] / "server.log") << ")\n";
            return 1;
        }
        pids.push_back(pid);
        ports.push_back(port);
    }
    std::printf("%s store, %d server process(es), each with its checkers pinned to a core of its own from core %d down;\n"
                "%d submissions of a %zu-byte replay from %d clients\n",
                store.c_str(), processes, cpu, submissions, replay.size(), clients);

    std::atomic<int> next{0}, listed{0}, turnedAway{0}, failed{0};
    std::atomic<long> peakKb{0};
    std::atomic<bool> done{false};
    std::mutex latencyMutex;
    std::vector<double> submitToListed, reads;
    const auto start = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c)
        threads.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", ports[static_cast<size_t>(c % processes)]);
            client.set_keep_alive(true);
            client.set_read_timeout(60);
            for (int i; (i = next++) < submissions;) {
                auto begin = Clock::now();
                auto result = client.Post(("/lb/" + codes["private_code"] + "/replay/f" + std::to_string(i) + "/1/x").c_str(),
                                          replay, "application/octet-stream");
                int status = result ? result->status : 0;
                if (status == 200) {
                    ++listed;
                    std::lock_guard lock(latencyMutex);
                    submitToListed.push_back(Ms(Clock::now() - begin));
                } else if (status == 429) {
                    ++turnedAway;
                    std::this_thread::sleep_for(20ms);  // a client told to wait, waits a little
                } else {
                    ++failed;
                }
            }
        });
    std::thread reader([&] {
        httplib::Client client("127.0.0.1", ports[0]);
        client.set_read_timeout(10);
        while (!done) {
            auto begin = Clock::now();
            auto result = client.Get(("/lb/" + codes["public_code"] + "/pipe/").c_str());
            if (!result || result->status != 200) ++failed;
            reads.push_back(Ms(Clock::now() - begin));
            for (pid_t pid : pids) peakKb = std::max(peakKb.load(), mw::test::ResidentKb(pid));
            std::this_thread::sleep_for(5ms);
        }
    });
    for (std::thread& t : threads) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    done = true;
    reader.join();
    for (pid_t pid : pids) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    if (store == "postgresql") bench::StopCluster(dir / "pg");
    fs::remove_all(dir);

    std::printf("verified and listed %d in %.1f s: %.1f replays/s on %d core(s), %.1f per core; turned away (429) %d;"
                " other answers %d\n",
                listed.load(), seconds, listed.load() / seconds, processes, listed.load() / seconds / processes,
                turnedAway.load(), failed.load());
    std::printf("submit to listed: p50 %.1f ms, p99 %.1f ms; reads: %zu, p50 %.2f ms, p99 %.2f ms; largest server RSS %.1f MB\n",
                Percentile(submitToListed, 0.5), Percentile(submitToListed, 0.99), reads.size(),
                Percentile(reads, 0.5), Percentile(reads, 0.99), static_cast<double>(peakKb.load()) / 1024);
    return failed.load() == 0 ? 0 : 1;
}
