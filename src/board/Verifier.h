// Verified boards' checker: plays each submitted replay again in a sandboxed process of the game's
// own headless replay (meteorward-verify) and says what it scored, a bounded queue of them at a
// time.
#pragma once

#include "board/HttpLayer.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/types.h>
#include <string>
#include <thread>
#include <vector>

namespace board {

struct VerifyLimits {
    unsigned workers = 2;        // replays played at once, one process each
    size_t queue = 32;           // replays waiting beyond those; more are refused at once
    unsigned cpuSeconds = 10;    // processor time of one replay (a 4-hour game takes about 3 s)
    size_t memoryBytes = 1024u << 20;  // address space of one replay's process
    std::chrono::milliseconds wall{20000};  // wall time of one replay, waits included
};

struct Verdict {
    bool ok = false;
    int32_t score = 0;
    std::string reason;  // why it was refused; said to the client
    bool serverFault = false;  // the checker could not run: not the replay's fault
    uint64_t seed = 0;  // the seed the game was played on
};

class Verifier {
public:
    // `exe` is the checker executable; empty: meteorward-verify beside this process's executable.
    Verifier(std::string exe, VerifyLimits limits, LogLine log);
    ~Verifier();
    Verifier(const Verifier&) = delete;
    Verifier& operator=(const Verifier&) = delete;

    // Queues a replay for a board of `scene` (0: any); false, and nothing queued, when the queue is
    // full. `done` is called once, from a worker thread (with a refusal if the server stops first).
    bool Submit(std::shared_ptr<const std::string> replay, int32_t scene, std::function<void(Verdict)> done);

    // Refuses what waits, ends the replays being played (their callers hear a server fault) and
    // returns once every worker has ended.
    void Stop();

    // Plays one replay now, on the calling thread.
    Verdict Check(const std::string& replay, int32_t scene);

private:
    struct Job {
        std::shared_ptr<const std::string> replay;
        int32_t scene = 0;
        std::function<void(Verdict)> done;
    };
    void Work();

    std::string exe_;
    VerifyLimits limits_;
    LogLine log_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    std::vector<pid_t> running_;  // checker processes being waited for
};

}  // namespace board
