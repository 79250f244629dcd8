// The leaderboard server: answers the two requests of the protocol for any number of boards.
#include "board/Server.h"

#include "board/Codes.h"
#include "board/Daily.h"
#include "board/PostgresStore.h"
#include "board/SharedQueue.h"
#include "board/SqliteStore.h"
#include "board/Verifier.h"

#include <chrono>
#include <ctime>

namespace board {

namespace {

// Shortest time between two looks at the store for an unknown code, so that a stream of wrong
// codes does not turn into a stream of queries.
constexpr auto kRefreshInterval = std::chrono::seconds(1);
// How long a ranking text may be reused. It also bounds how long this process can miss a write
// that did not pass through Written.
constexpr auto kRankingLifetime = std::chrono::seconds(1);

// Formats in UTC: 0 gives "1970-01-01T00:00:00Z". gmtime_r fills the caller's own struct, so
// threads formatting at the same time do not share a result.
std::string Timestamp(int64_t unixSeconds) {
    std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The `pipe` answer: one "name|score|tier|text|time" line per entry, with "|replayId" after it
// when `replays`.
std::string RankingLines(const std::vector<Entry>& entries, bool replays) {
    std::string text;
    // The 64 bytes per line are an estimate that saves reallocations; longer lines simply make the
    // string grow.
    text.reserve(entries.size() * 64);
    for (const Entry& e : entries) {
        text += e.name;
        text += '|';
        text += std::to_string(e.score);
        text += '|';
        text += std::to_string(e.tier);
        text += '|';
        text += e.text;
        text += '|';
        text += Timestamp(e.unixSeconds);
        // The separator is written even when the entry has no replay id, so every line of one
        // answer has the same number of fields.
        if (replays) {
            text += '|';
            text += e.replayId;
        }
        text += '\n';
    }
    return text;
}

}  // namespace

// The returned factory copies the settings it needs, so it may outlive `config`. Each call makes a
// separate store, which is how the writer and each pooled reader get their own. Any store name
// other than "postgresql" selects SQLite.
StoreFactory MakeStores(const Config& config) {
    if (config.store == "postgresql")
        return [conninfo = config.postgres] { return std::make_unique<PostgresStore>(conninfo); };
    return [path = config.sqlitePath, sync = config.sqliteSync] {
        return std::make_unique<SqliteStore>(path, sync);
    };
}

// The order of construction matters: the shared queue is given the verifier, so the verifier is
// made first, and the write thread starts last because its loop uses the writer and the queue
// state at once.
Server::Server(Config config, StoreFactory stores, LogLine log)
    : config_(std::move(config)), stores_(std::move(stores)), log_(std::move(log)), web_(config_) {
    // Keeps a difference rather than a fixed time, so the clock still runs: with a start of 1000
    // and a real time of 400 the offset is 600, and ten seconds later ClockNow gives 1010.
    if (config_.clockStart) clockOffset_ = *config_.clockStart - Now();
    // Daily boards take replays on every server, in this process's own queue; a verified server's
    // other boards on PostgreSQL share theirs in the database.
    const bool shared = config_.verified && config_.store == "postgresql";
    VerifyLimits limits;
    // With a shared queue the configured number of workers goes to that queue below, and the local
    // verifier gets a single worker for the daily boards' replays.
    limits.workers = shared ? 1 : static_cast<unsigned>(config_.verifyWorkers);
    limits.queue = static_cast<size_t>(config_.verifyQueue);
    verifier_ = std::make_unique<Verifier>(config_.verifier, limits, log_);
    if (shared) {
        SharedQueueLimits queue;
        queue.workers = static_cast<unsigned>(config_.verifyWorkers);
        queue.waiting = config_.verifyQueue;
        queue.lease = std::chrono::seconds(config_.verifyLeaseSeconds);
        // The tables come first: the queue's threads start using them at once.
        PostgresStore(config_.postgres).Migrate();
        shared_ = std::make_unique<SharedQueue>(config_.postgres, queue, *verifier_, log_,
                                                [this](int64_t board) { Written(board); });
    }
    // The writer brings the tables up to date before any reader exists; readers are made later by
    // TakeReader, which does not migrate.
    writer_ = stores_();
    writer_->Migrate();
    boards_ = writer_->Boards();
    lastRefresh_ = std::chrono::steady_clock::now();
    writeThread_ = std::thread([this] { WriteLoop(); });
}

// Stop comes first so that waiting requests are answered while the write thread still runs. The
// shared queue goes next, as its callback uses this object. Then `ending_` lets WriteLoop leave,
// which it does when its queue is empty, so adds still queued are written before the join returns.
Server::~Server() {
    Stop();
    shared_.reset();
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = ending_ = true;
    }
    queueReady_.notify_all();
    writeThread_.join();
}

int64_t Server::ClockNow() const { return Now() + clockOffset_; }

// Returns the board's id, or 0 when no board has the code. `write` chooses which of the two codes
// is compared. `scene` and `dailySecret` may be null; otherwise they are set on each pass, to 0
// and an empty string when nothing matches. May throw StoreError through RefreshBoards.
int64_t Server::FindBoard(const std::string& code, bool write, int32_t* scene, std::string* dailySecret) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        {
            std::lock_guard lock(boardsMutex_);
            int64_t found = 0;
            const BoardCodes* match = nullptr;
            // The loop does not stop at a match, so the number of comparisons does not tell where
            // in the list the board stands.
            for (const BoardCodes& b : boards_) {
                bool same = SameCode(write ? b.writeCode : b.readCode, code);
                found = same ? b.id : found;
                match = same ? &b : match;
            }
            if (scene) *scene = match ? match->scene : 0;
            if (dailySecret) *dailySecret = match ? match->dailySecret : std::string();
            if (found) return found;
            // Boards made since the last look (by the new-boards command, or another server
            // process on the same database); looked up at most once a second.
            if (attempt == 1 || std::chrono::steady_clock::now() - lastRefresh_ < kRefreshInterval)
                return 0;
        }
        // Called after the block has released `boardsMutex_`, because RefreshBoards locks that
        // same mutex. The second pass then searches the new list and gives up if the code is still
        // missing.
        RefreshBoards();
    }
    return 0;
}

// The query runs without the lock, so lookups go on against the old list meanwhile. If it throws,
// the old list and `lastRefresh_` stay as they were, and the next unknown code tries again.
void Server::RefreshBoards() {
    std::unique_ptr<BoardStore> reader = TakeReader();
    std::vector<BoardCodes> boards = reader->Boards();
    ReturnReader(std::move(reader));
    std::lock_guard lock(boardsMutex_);
    boards_ = std::move(boards);
    lastRefresh_ = std::chrono::steady_clock::now();
}

// Hands out an idle store or makes a new one, so a store is used by one thread at a time and the
// pool grows to the number of reads that overlap. The new store is made outside the lock, so a
// slow connection does not hold up other readers.
std::unique_ptr<BoardStore> Server::TakeReader() {
    {
        std::lock_guard lock(readersMutex_);
        if (!readers_.empty()) {
            std::unique_ptr<BoardStore> store = std::move(readers_.back());
            readers_.pop_back();
            return store;
        }
    }
    return stores_();
}

// Callers reach this only after a successful read. When a read throws, the unique_ptr destroys the
// store instead, so a broken connection does not go back to the pool.
void Server::ReturnReader(std::unique_ptr<BoardStore> store) {
    std::lock_guard lock(readersMutex_);
    readers_.push_back(std::move(store));
}

void Server::Serve(const HttpCall& call, Respond respond) {
    if (web_.ServesFile(call.target)) return respond(web_.File(call));
    // From here on `respond` is the wrapped one, so refusals carry what WithCors adds as well. The
    // preflight is answered before the method check, which would otherwise refuse its OPTIONS
    // method with 405.
    respond = web_.WithCors(call, std::move(respond));
    if (std::optional<Answer> preflight = web_.Preflight(call)) return respond(std::move(*preflight));
    const bool get = call.method == "GET", head = call.method == "HEAD", post = call.method == "POST";
    auto refuse = [&](Answer answer) {
        log_("refused " + std::to_string(answer.status) + ": " + answer.text);
        respond(std::move(answer));
    };
    if (!get && !head && !post)
        return refuse({405, "only GET", "text/plain; charset=utf-8", {{"Allow", "GET, HEAD"}}});
    Request request = ParseRequest(call.target, config_.base);
    try {
        if (auto* add = std::get_if<AddRequest>(&request)) {
            // The board decides before the server's mode does: a board with a daily secret takes
            // its own path whether or not the server is verified. An unknown code falls through
            // and is refused further on.
            if (std::string secret; FindBoard(add->code, true, nullptr, &secret) && !secret.empty())
                return DailySubmission(*add, call, secret, std::move(respond));
            if (add->replay) {
                if (!config_.verified) return refuse({404, "this server's boards take no replays"});
                if (!post) return refuse({405, "a replay is sent with POST", "text/plain; charset=utf-8", {{"Allow", "POST"}}});
                return SubmitReplay(*add, call.body, std::move(respond));
            }
            // Only GET may change a board: a HEAD is refused with nothing kept.
            if (!get) return refuse({405, "only GET adds", "text/plain; charset=utf-8", {{"Allow", "GET"}}});
            if (config_.verified) return refuse({403, "this board takes replays"});
            return Add(*add, std::move(respond));
        }
        if (post) return refuse({405, "only GET", "text/plain; charset=utf-8", {{"Allow", "GET, HEAD"}}});
        if (auto* pipe = std::get_if<PipeRequest>(&request)) return respond(Pipe(*pipe));
        if (auto* seed = std::get_if<SeedRequest>(&request)) return respond(DailySeed(*seed));
        if (auto* replay = std::get_if<ReplayRequest>(&request)) {
            Answer answer = KeptReplay(*replay);
            if (answer.status != 200) log_("refused " + std::to_string(answer.status) + ": " + answer.text);
            return respond(std::move(answer));
        }
    } catch (const StoreError& e) {
        log_(std::string("storage error: ") + e.what());
        return respond({503, "storage unavailable"});
    }
    if (std::holds_alternative<HealthRequest>(request)) return respond({200, "ok"});
    // The other alternatives have all returned by now, so the variant must hold the parser's
    // refusal.
    refuse(std::get<Answer>(request));
}

// Plays the replay before anything is listed, and answers later from a callback. An empty `days`
// means an ordinary board; otherwise the replay must match the seed of one of the days.
void Server::SubmitReplay(const AddRequest& request, std::string_view body, Respond respond,
                          std::vector<OpenDay> days) {
    int32_t scene = 0;
    int64_t board = FindBoard(request.code, true, &scene);
    if (!board) {
        log_("refused 403: unknown code");
        return respond({403, "unknown code"});
    }
    if (body.empty()) return respond({400, "the replay is missing"});
    // The body is a view into the call, while the replay is played after this method may have
    // returned, so the bytes are copied once and shared from then on.
    auto replay = std::make_shared<const std::string>(body);
    auto full = [&] {
        log_("refused 429: replay queue full");
        respond({429, "too many replays waiting; try again later", "text/plain; charset=utf-8",
                 {{"Retry-After", "5"}}});
    };
    // A daily board's replays are played by the process that took them, which knows the open days.
    if (shared_ && days.empty()) {
        ScoreAdd add{board, request.name, 0, request.tier, request.text, Now(), replay, {}};
        if (!shared_->Submit(add, scene, respond)) full();
        return;
    }
    // The score listed is the one the replay makes when it is played here, never a claimed one.
    auto verified = [this, add = request, respond, replay, days = std::move(days)](Verdict verdict) mutable {
        // A daily board lists the game on the day whose seed it was played on, and keeps no replay.
        int32_t day = kNoDay;
        // Compares the seed found in the replay with each open day's seed. If the open days are
        // 100 and 101 and the seed is that of 100, the score goes to day 100 even when day 101 has
        // begun by the time of the verdict.
        for (const OpenDay& open : days)
            if (verdict.ok && open.seed == verdict.seed) day = open.day;
        if (verdict.ok && !days.empty() && day == kNoDay) verdict = {false, 0, "the replay is not of the day's seed"};
        // With the pointer dropped, Queue gives the add neither a replay nor a replay id.
        if (!days.empty()) replay.reset();
        if (!verdict.ok) {
            // A fault of the server gives 503, so the client can tell it from a replay that was
            // judged and failed, which gives 422.
            int status = verdict.serverFault ? 503 : 422;
            log_("refused " + std::to_string(status) + ": replay " + verdict.reason);
            return respond({status, "replay refused: " + verdict.reason});
        }
        add.score = verdict.score;
        Queue(add, std::move(respond), "OK " + std::to_string(verdict.score), std::move(replay), day);
    };
    if (!verifier_->Submit(replay, scene, std::move(verified))) full();
}

void Server::Add(const AddRequest& request, Respond respond) { Queue(request, std::move(respond), "OK"); }

// Hands an add to the write thread and returns; `respond` is called with `ok` as its text once the
// batch is stored. A null `replay` means none is kept. The code is looked up again here, so a
// replay's board must still be found when its verdict arrives.
void Server::Queue(const AddRequest& request, Respond respond, std::string ok,
                   std::shared_ptr<const std::string> replay, int32_t day) {
    int64_t board = FindBoard(request.code, true);
    if (!board) {
        log_("refused 403: unknown code");
        respond({403, "unknown code"});
        return;
    }
    bool taken = false;
    {
        std::lock_guard lock(queueMutex_);
        // Tested under the same lock that Stop and the destructor use to set the flag, so no add
        // can slip in once they have seen the queue empty. `respond` is moved only on this path
        // and so is still usable for the 503 below.
        if (!stopping_) {
            PendingAdd& pending = queue_.emplace_back();
            pending.add = {board, request.name, request.score, request.tier, request.text, ClockNow()};
            pending.add.day = day;
            if (replay) {
                pending.add.replayId = NewReplayId();
                pending.add.replay = std::move(replay);
            }
            pending.respond = std::move(respond);
            pending.ok = std::move(ok);
            taken = true;
        }
    }
    if (!taken) {
        respond({503, "shutting down"});
        return;
    }
    queueReady_.notify_one();
}

// The one thread that writes through `writer_`. Adds arriving during a write gather in `queue_`
// and go out together in the next round: five that come in meanwhile make one AddScores call, not
// five.
void Server::WriteLoop() {
    std::vector<PendingAdd> batch;
    std::vector<ScoreAdd> adds;
    while (true) {
        {
            std::unique_lock lock(queueMutex_);
            // Cleared only here, after the previous batch has been answered, so Stop, which waits
            // for an empty queue and no writing, also waits for those answers.
            writing_ = false;
            if (queue_.empty()) queueDrained_.notify_all();
            queueReady_.wait(lock, [this] { return ending_ || !queue_.empty(); });
            // An empty queue after the wait means `ending_` is set. If adds are left they are
            // taken first, and the thread ends on a later round.
            if (queue_.empty()) return;
            for (PendingAdd& pending : queue_) batch.push_back(std::move(pending));
            queue_.clear();
            writing_ = true;
        }
        adds.clear();
        for (const PendingAdd& pending : batch) adds.push_back(pending.add);
        bool ok = true;
        try {
            // The writer is missing after a failed batch. Making it inside the try means that a
            // store which is still down fails this batch too, rather than ending the thread.
            if (!writer_) writer_ = stores_();
            writer_->AddScores(adds);
            for (const ScoreAdd& add : adds) Written(add.board);
        } catch (const StoreError& e) {
            log_(std::string("storage error: ") + e.what());
            writer_.reset();  // a fresh connection next time
            ok = false;
        }
        // The batch has one outcome: a storage error answers 503 to every add in it. The answers
        // go out without the queue lock, so new adds can be queued meanwhile.
        for (PendingAdd& pending : batch)
            pending.respond(ok ? Answer{200, pending.ok} : Answer{503, "storage unavailable"});
        batch.clear();
    }
}

// To be called after the write is stored. Raising the generation stops a reader already at work
// from keeping its older text, and erasing the entry makes the next request read afresh.
void Server::Written(int64_t board) {
    std::lock_guard lock(cacheMutex_);
    ++generations_[board];
    rankings_.erase(board);
}

// Answers from the cached text while it is young enough, otherwise from the store. Several threads
// may find the cache empty and read the same board at once; each gives a valid answer.
Answer Server::Pipe(const PipeRequest& request) {
    std::string secret;
    int64_t board = FindBoard(request.code, false, nullptr, &secret);
    if (!board) {
        log_("refused 403: unknown code");
        return {403, "unknown code"};
    }
    if (!secret.empty()) return DailyPipe(board, request.day);
    if (request.day) return {404, "this board keeps no days"};
    uint64_t generation;
    {
        std::lock_guard lock(cacheMutex_);
        auto cached = rankings_.find(board);
        if (cached != rankings_.end() &&
            std::chrono::steady_clock::now() - cached->second.made < kRankingLifetime)
            return {200, *cached->second.text};
        // Noted before the read starts. If it is 4 here and a write raises it to 5 during the
        // read, the text is still sent to this client but is not cached.
        generation = generations_[board];
    }
    // Taken before the query, so the time the read itself takes counts towards the text's
    // lifetime.
    auto made = std::chrono::steady_clock::now();
    std::unique_ptr<BoardStore> reader = TakeReader();
    std::vector<Entry> entries = reader->Ranking(board, config_.maxRows);
    ReturnReader(std::move(reader));
    // A verified board names each line's kept replay (empty: none), for Watch.
    auto text = std::make_shared<std::string>(RankingLines(entries, config_.verified));
    std::lock_guard lock(cacheMutex_);
    // A write that landed while this was read makes it stale before it is kept.
    if (generations_[board] == generation) rankings_[board] = {text, made, generation};
    return {200, *text};
}

// Does not log its refusals, unlike Pipe, because Serve logs any status other than 200 from this
// method.
Answer Server::KeptReplay(const ReplayRequest& request) {
    int64_t board = FindBoard(request.code, false);
    if (!board) return {403, "unknown code"};
    std::unique_ptr<BoardStore> reader = TakeReader();
    std::optional<std::string> bytes = reader->Replay(board, request.id);
    ReturnReader(std::move(reader));
    if (!bytes) return {404, "no such replay"};
    return {200, std::move(*bytes), "application/octet-stream"};
}

// Starts listening and returns the port, or a negative number on failure. The failed HTTP layer is
// dropped, so a later Stop skips the steps that need one.
int Server::Bind() {
    HttpLimits limits;
    limits.threads = static_cast<unsigned>(config_.threads);
    limits.perAddress = static_cast<unsigned>(config_.perAddressConnections);
    limits.tlsCertPem = config_.tlsCertPem;
    limits.tlsKeyPem = config_.tlsKeyPem;
    limits.maxBodyBytes = kMaxReplayBytes;  // daily boards take replays on every server
    http_ = std::make_unique<HttpLayer>(
        limits, [this](const HttpCall& call, Respond respond) { Serve(call, std::move(respond)); },
        log_);
    std::string error;
    int port = http_->Start(config_.listen, config_.port, error);
    if (port < 0) {
        log_(error);
        http_.reset();
    }
    return port;
}

// Blocks until Stop is called. The flag is checked before waiting, so a Stop that came earlier
// makes this return at once.
void Server::Run() {
    std::unique_lock lock(runMutex_);
    stopped_.wait(lock, [this] { return stopRequested_; });
}

// Works from the outside in: new calls are held off, the verifiers finish, the write queue drains,
// and then the HTTP layer ends, so the last answers still have connections to leave by. The final
// flag is set even when Bind was not called or failed, so that Run wakes.
void Server::Stop() {
    if (http_) {
        http_->Quiesce();
        // Replays being checked are ended and answered as a server fault, before the last adds;
        // on PostgreSQL they are given back to the queue for another process.
        if (shared_) shared_->Stop();
        if (verifier_) verifier_->Stop();
        std::unique_lock lock(queueMutex_);
        // Set after the verifiers have stopped, because a verdict that passed may still queue its
        // add until then. From here on Queue answers 503.
        stopping_ = true;
        queueDrained_.wait(lock, [this] { return queue_.empty() && !writing_; });
    }
    if (http_) http_->Stop();
    std::lock_guard lock(runMutex_);
    stopRequested_ = true;
    stopped_.notify_all();
}

void Server::DailySubmission(const AddRequest& request, const HttpCall& call, const std::string& secret,
                             Respond respond) {
    auto refuse = [&](Answer answer) {
        log_("refused " + std::to_string(answer.status) + ": " + answer.text);
        respond(std::move(answer));
    };
    if (!request.replay) return refuse({403, "this board takes replays"});
    if (call.method != "POST")
        return refuse({405, "a replay is sent with POST", "text/plain; charset=utf-8", {{"Allow", "POST"}}});
    // The days are those open when the replay arrives, however long it waits to be played.
    std::vector<OpenDay> days;
    // Each open day is stored with its seed, worked out from the board's secret, so the later
    // verdict can be matched without the secret or the clock.
    for (int32_t day : daily::OpenDays(ClockNow())) days.push_back({day, daily::SeedOf(secret, day)});
    SubmitReplay(request, call.body, std::move(respond), std::move(days));
}

Answer Server::DailySeed(const SeedRequest& request) {
    std::string secret;
    if (!FindBoard(request.code, false, nullptr, &secret)) {
        log_("refused 403: unknown code");
        return {403, "unknown code"};
    }
    if (secret.empty()) return {404, "this board has no daily seed"};
    // The day is worked out once and used for both halves of the answer, so the date and the seed
    // belong together even if midnight passes in between.
    const int32_t today = daily::DayOf(ClockNow());
    return {200, daily::DayText(today) + "|" + std::to_string(daily::SeedOf(secret, today))};
}

Answer Server::DailyPipe(int64_t board, std::optional<int32_t> day) {
    // Each day's ranking is read from the store: other processes add to today's at any time, and
    // past days are seldom asked for.
    std::unique_ptr<BoardStore> reader = TakeReader();
    // Without a day in the request, today by the server's clock is used, the same clock that
    // DailySeed goes by. The lines carry no replay id, since a daily board keeps no replays.
    std::vector<Entry> entries = reader->DailyRanking(board, day.value_or(daily::DayOf(ClockNow())), config_.maxRows);
    ReturnReader(std::move(reader));
    return {200, RankingLines(entries, false)};
}

}  // namespace board
