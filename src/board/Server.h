// The leaderboard server: answers the two requests of the protocol for any number of boards.
#pragma once

#include "board/BoardStore.h"
#include "board/Config.h"
#include "board/HttpLayer.h"
#include "board/Request.h"
#include "board/WebFront.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace board {

class SharedQueue;
class Verifier;

// The largest replay a verified board takes: over two hours of play.
constexpr size_t kMaxReplayBytes = 4u << 20;

class Server {
public:
    // Opens one store connection at once (and more as threads need them); throws StoreError.
    Server(Config config, StoreFactory stores, LogLine log);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Routes one request to its answer; an add answers once it is durable. Safe from several
    // threads; the HTTP layer calls it.
    void Serve(const HttpCall& call, Respond respond);

    // Binds the configured address (port 0 picks a free one) and returns the port, or -1.
    int Bind();
    // Serves until Stop() is called from another thread or a signal handler thread.
    void Run();
    // Takes no more connections, answers every add already taken, then closes every connection.
    void Stop();

private:
    struct PendingAdd {
        ScoreAdd add;
        Respond respond;
        std::string ok;  // the answer once it is durable
    };

    // A day of a daily board and its seed.
    struct OpenDay {
        int32_t day;
        uint64_t seed;
    };

    void Add(const AddRequest& request, Respond respond);
    // Queues an add for the writer, with the replay that made it on a verified board (or the day
    // it goes to on a daily board); `respond` hears `ok` once it is durable.
    void Queue(const AddRequest& request, Respond respond, std::string ok,
               std::shared_ptr<const std::string> replay = nullptr, int32_t day = kNoDay);
    // A verified board's submission: the replay is played, and its own score is added. On a daily
    // board it must have been played on the seed of one of `days`, and is listed on that day.
    void SubmitReplay(const AddRequest& request, std::string_view body, Respond respond,
                      std::vector<OpenDay> days = {});
    Answer Pipe(const PipeRequest& request);
    Answer KeptReplay(const ReplayRequest& request);
    // The board whose code is `code`, or 0. Every known code of that kind is compared in full.
    // `scene` and `dailySecret`, when given, are set to the board's.
    int64_t FindBoard(const std::string& code, bool write, int32_t* scene = nullptr,
                      std::string* dailySecret = nullptr);

    // The daily boards (src/board/Daily.h): a day's seed, a day's ranking, and the submissions,
    // which always carry a replay, on any server.
    void DailySubmission(const AddRequest& request, const HttpCall& call, const std::string& secret,
                         Respond respond);
    Answer DailySeed(const SeedRequest& request);
    Answer DailyPipe(int64_t board, std::optional<int32_t> day);
    // Now in seconds since 1970 by the server's clock (the `clock` setting moves it).
    int64_t ClockNow() const;
    void RefreshBoards();
    void WriteLoop();
    std::unique_ptr<BoardStore> TakeReader();
    void ReturnReader(std::unique_ptr<BoardStore> store);

    Config config_;
    int64_t clockOffset_ = 0;  // the `clock` setting's distance from the system clock
    StoreFactory stores_;
    LogLine log_;

    std::mutex boardsMutex_;
    std::vector<BoardCodes> boards_;
    std::chrono::steady_clock::time_point lastRefresh_{};

    // Rendered rankings, dropped when this process writes their board and kept at most a second
    // (other processes sharing a PostgreSQL database may have written meanwhile).
    struct CachedRanking {
        std::shared_ptr<const std::string> text;
        std::chrono::steady_clock::time_point made;
        uint64_t generation = 0;
    };
    std::mutex cacheMutex_;
    std::unordered_map<int64_t, CachedRanking> rankings_;
    std::unordered_map<int64_t, uint64_t> generations_;

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<BoardStore>> readers_;

    // Adds wait here and are written in batches, one transaction each: one durable commit
    // answers every add that arrived while the previous one was being written.
    std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<PendingAdd> queue_;
    std::condition_variable queueDrained_;
    bool stopping_ = false;  // adds are refused
    bool ending_ = false;    // the writer ends once the queue is empty
    bool writing_ = false;   // a batch is being written
    std::unique_ptr<BoardStore> writer_;
    std::thread writeThread_;

    // Drops the rendered ranking of `board` after this process wrote to it.
    void Written(int64_t board);

    WebFront web_;                        // the page's files and the CORS answers
    std::unique_ptr<Verifier> verifier_;  // verified boards' and daily boards' checker
    // On a verified server on PostgreSQL: the replays wait in the database, shared by every
    // process on it; on SQLite they wait in verifier_'s queue.
    std::unique_ptr<SharedQueue> shared_;
    std::unique_ptr<HttpLayer> http_;
    std::mutex runMutex_;
    std::condition_variable stopped_;
    bool stopRequested_ = false;
};

// Builds the store factory a configuration names.
StoreFactory MakeStores(const Config& config);

}  // namespace board
