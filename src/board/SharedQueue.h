// Verified boards on PostgreSQL: the replays to play wait in the database, so every server
// process on it shares the work. A process takes a replay under a lease it keeps renewing while
// it plays it; one that dies leaves it to another once the lease runs out. A replay's score is
// listed in the same transaction that marks its job done, so none is listed twice or lost.
#pragma once

#include "board/HttpLayer.h"
#include "board/PostgresStore.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace board {

class Verifier;

struct SharedQueueLimits {
    unsigned workers = 2;  // replays this process plays at once
    int waiting = 32;      // replays waiting untaken in the whole store; more are refused
    std::chrono::seconds lease{10};
    // How long a submitter is kept waiting for its replay's answer; past it the replay stays
    // queued and the submitter hears 503.
    std::chrono::seconds answerWithin{60};
};

class SharedQueue {
public:
    // `listed` hears the board whenever this process listed a score on it.
    SharedQueue(std::string conninfo, SharedQueueLimits limits, Verifier& verifier, LogLine log,
                std::function<void(int64_t board)> listed);
    ~SharedQueue();
    SharedQueue(const SharedQueue&) = delete;
    SharedQueue& operator=(const SharedQueue&) = delete;

    // Queues `add` (its replay in `add.replay`) for a board of `scene`; `respond` hears "OK N"
    // once listed, the refusal, or a 503. False, and nothing queued or answered, when the queue
    // is full. Throws StoreError when the database cannot take it.
    bool Submit(const ScoreAdd& add, int32_t scene, Respond respond);

    // Gives back the replays being played here (other processes play them), answers every
    // submitter still waiting here with 503, and returns once every thread has ended.
    void Stop();

private:
    struct Waiting {
        Respond respond;
        std::chrono::steady_clock::time_point until;
    };
    void Work();
    void Keep();
    void Play(PostgresStore& store, QueuedReplay job);
    // Answers the submitter of `job` if it waits in this process; true when it did.
    bool Answer(int64_t job, int status, std::string text);
    std::unique_ptr<PostgresStore> Connect();
    void Pause();

    std::string conninfo_;
    SharedQueueLimits limits_;
    Verifier& verifier_;
    LogLine log_;
    std::function<void(int64_t)> listed_;
    const std::string taker_;  // this process's name in the leases

    std::atomic<bool> stopping_{false};
    int wake_[2] = {-1, -1};  // written once to wake every thread at stop

    std::mutex mutex_;
    std::map<int64_t, Waiting> waiting_;  // submitted here, not yet answered
    std::set<int64_t> playing_;           // leases this process holds
    std::vector<std::unique_ptr<PostgresStore>> submitters_;  // idle connections for Submit

    std::vector<std::thread> threads_;
};

}  // namespace board
