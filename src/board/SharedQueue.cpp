// Verified boards on PostgreSQL: replays queued in the database, played by any server process.
#include "board/SharedQueue.h"

#include "board/Codes.h"
#include "board/Verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace board {

namespace {

// A replay whose process died while playing it this often is not tried again: it is answered as
// a server fault instead of taking down one process after another.
constexpr int32_t kMostTakes = 3;

std::string TakerName() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // The random part tells apart two processes that reuse a pid (a restart in a container).
    return std::string(host) + "/" + std::to_string(getpid()) + "/" + NewReadCode().substr(0, 8);
}

}  // namespace

SharedQueue::SharedQueue(std::string conninfo, SharedQueueLimits limits, Verifier& verifier,
                         LogLine log, std::function<void(int64_t)> listed)
    : conninfo_(std::move(conninfo)),
      limits_(limits),
      verifier_(verifier),
      log_(std::move(log)),
      listed_(std::move(listed)),
      taker_(TakerName()) {
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) throw StoreError("no pipe to wake the queue's threads");
    for (unsigned i = 0; i < limits_.workers; ++i) threads_.emplace_back([this] { Work(); });
    threads_.emplace_back([this] { Keep(); });
}

SharedQueue::~SharedQueue() {
    Stop();
    close(wake_[0]);
    close(wake_[1]);
}

std::unique_ptr<PostgresStore> SharedQueue::Connect() { return std::make_unique<PostgresStore>(conninfo_); }

void SharedQueue::Pause() {
    // After a database failure: try again in a while, or at once when stopping.
    pollfd wake{wake_[0], POLLIN, 0};
    poll(&wake, 1, 500);
}

bool SharedQueue::Submit(const ScoreAdd& add, int32_t scene, Respond respond) {
    std::unique_ptr<PostgresStore> store;
    {
        std::lock_guard lock(mutex_);
        if (!submitters_.empty()) {
            store = std::move(submitters_.back());
            submitters_.pop_back();
        }
    }
    if (!store) store = Connect();
    // A failed connection is dropped with the exception; a fresh one is made next time.
    std::optional<int64_t> job = store->QueueReplay(add, scene, limits_.waiting);
    std::unique_lock lock(mutex_);
    submitters_.push_back(std::move(store));
    if (!job) return false;
    if (stopping_) {
        lock.unlock();
        respond({503, "the server is stopping; the replay is queued and is listed once checked"});
        return true;
    }
    waiting_[*job] = {std::move(respond), std::chrono::steady_clock::now() + limits_.answerWithin};
    return true;
}

bool SharedQueue::Answer(int64_t job, int status, std::string text) {
    Respond respond;
    {
        std::lock_guard lock(mutex_);
        auto found = waiting_.find(job);
        if (found == waiting_.end()) return false;
        respond = std::move(found->second.respond);
        waiting_.erase(found);
    }
    respond({status, std::move(text)});
    return true;
}

void SharedQueue::Work() {
    std::unique_ptr<PostgresStore> store;
    while (!stopping_) {
        try {
            if (!store) {
                store = Connect();
                store->Listen("board_jobs");
            }
            std::optional<QueuedReplay> job = store->TakeReplay(taker_, limits_.lease);
            // Nothing waits: sleep until a replay is queued anywhere, or a while to look for a
            // lease that ran out (its process died).
            if (!job) store->Await(limits_.lease / 2 + std::chrono::milliseconds(200), wake_[0]);
            else Play(*store, std::move(*job));
        } catch (const StoreError& e) {
            log_(std::string("replay queue: storage error: ") + e.what());
            store.reset();
            Pause();
        }
    }
}

void SharedQueue::Play(PostgresStore& store, QueuedReplay job) {
    {
        std::lock_guard lock(mutex_);
        playing_.insert(job.id);
    }
    struct Done {
        SharedQueue* queue;
        int64_t id;
        ~Done() {
            std::lock_guard lock(queue->mutex_);
            queue->playing_.erase(id);
        }
    } done{this, job.id};
    if (job.takes > 1)
        log_("replay job " + std::to_string(job.id) + " taken again: the process that had it stopped renewing its lease");
    Verdict verdict = job.takes > kMostTakes
                          ? Verdict{false, 0, "the replay could not be checked", true}
                          : verifier_.Check(*job.add.replay, job.scene);
    if (stopping_ && verdict.serverFault) {
        // Stopped mid-check: another process plays it.
        store.ReleaseReplay(job.id, taker_);
        return;
    }
    JobOutcome outcome{job.id, 200, "OK " + std::to_string(verdict.score)};
    ScoreAdd listing = job.add;
    if (verdict.ok) {
        listing.score = verdict.score;
        listing.replayId = NewReplayId();
    } else {
        outcome.status = verdict.serverFault ? 503 : 422;
        outcome.text = "replay refused: " + verdict.reason;
    }
    if (!store.FinishReplay(job.id, taker_, outcome, verdict.ok ? &listing : nullptr)) {
        log_("replay job " + std::to_string(job.id) + " was finished by another process meanwhile");
        return;
    }
    if (verdict.ok) listed_(listing.board);
    else log_("refused " + std::to_string(outcome.status) + ": replay " + verdict.reason);
    // Its submitter waits here: answered at once, and the job is done with.
    if (Answer(job.id, outcome.status, outcome.text)) store.Forget({&job.id, 1}, limits_.lease * 3);
}

void SharedQueue::Keep() {
    std::unique_ptr<PostgresStore> store;
    auto lastSweep = std::chrono::steady_clock::now();
    while (!stopping_) {
        try {
            if (!store) {
                store = Connect();
                store->Listen("board_done");
            }
            // Wakes when any process finished a job, and often enough to renew the leases.
            store->Await(std::chrono::duration_cast<std::chrono::milliseconds>(limits_.lease) / 3, wake_[0]);
            if (stopping_) break;
            std::vector<int64_t> playing, waiting;
            std::vector<Respond> late;
            const auto now = std::chrono::steady_clock::now();
            {
                std::lock_guard lock(mutex_);
                playing.assign(playing_.begin(), playing_.end());
                for (auto it = waiting_.begin(); it != waiting_.end();) {
                    if (it->second.until <= now) {
                        late.push_back(std::move(it->second.respond));
                        it = waiting_.erase(it);
                    } else {
                        waiting.push_back(it->first);
                        ++it;
                    }
                }
            }
            store->RenewLeases(taker_, playing, limits_.lease);
            for (Respond& respond : late)
                respond({503, "the replay is still waiting to be checked; it is listed once it holds",
                         "text/plain; charset=utf-8", {{"Retry-After", "30"}}});
            std::vector<int64_t> collected;
            for (JobOutcome& outcome : store->Outcomes(waiting))
                if (Answer(outcome.id, outcome.status, std::move(outcome.text))) collected.push_back(outcome.id);
            // Jobs whose submitter went away (its process died, or it gave up) are dropped after
            // a while by whichever process looks first.
            const bool sweep = now - lastSweep >= limits_.lease;
            if (!collected.empty() || sweep) store->Forget(collected, limits_.lease * 3);
            if (sweep) lastSweep = now;
        } catch (const StoreError& e) {
            log_(std::string("replay queue: storage error: ") + e.what());
            store.reset();
            Pause();
        }
    }
}

void SharedQueue::Stop() {
    if (!stopping_.exchange(true)) {
        (void)!write(wake_[1], "x", 1);
        // Ends the checks being played; their workers give the jobs back.
        verifier_.Stop();
    }
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
    std::map<int64_t, Waiting> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(waiting_);
    }
    for (auto& [job, waiting] : left)
        waiting.respond({503, "the server is stopping; the replay is queued and is listed once checked"});
}

}  // namespace board
