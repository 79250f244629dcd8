// The replay queue in PostgreSQL that server processes share, at the store: the bound counted in
// the database, takers at once getting different jobs, a lease that runs out handing its job to
// another taker, and a late finisher that lists nothing.
#include "board/Codes.h"
#include "board/PostgresStore.h"
#include "support/BoardStores.h"

#include <gtest/gtest.h>

#include <thread>

namespace board::test {
namespace {

using namespace std::chrono_literals;

class ReplayQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_POSTGRES(StoreKind::Postgresql);
        conninfo = FreshPostgresConninfo();
        ASSERT_FALSE(conninfo.empty());
        first = std::make_unique<PostgresStore>(conninfo);
        first->Migrate();
        second = std::make_unique<PostgresStore>(conninfo);
        board = first->CreateBoard(NewWriteCode(), NewReadCode(), 1);
    }
    std::optional<int64_t> Queue(const std::string& name, int limit = 10) {
        ScoreAdd add{board, name, 0, 2, "Pilot_desktop", 1766570000,
                     std::make_shared<const std::string>(std::string("replay of ") + name), {}};
        return first->QueueReplay(add, 1, limit);
    }
    // Finishes `job` as listed with `score`, as a worker does when its replay holds.
    bool Finish(PostgresStore& store, const QueuedReplay& job, const std::string& taker, int32_t score) {
        ScoreAdd listing = job.add;
        listing.score = score;
        listing.replayId = NewReplayId();
        return store.FinishReplay(job.id, taker, {job.id, 200, "OK " + std::to_string(score)}, &listing);
    }

    std::string conninfo;
    std::unique_ptr<PostgresStore> first, second;
    int64_t board = 0;
};

TEST_F(ReplayQueueTest, TheBoundCountsWhatWaitsUntakenInTheWholeDatabase) {
    ASSERT_TRUE(Queue("a", 2));
    ASSERT_TRUE(Queue("b", 2));
    EXPECT_FALSE(Queue("c", 2)) << "a third replay was queued past a bound of two";
    // A job being played no longer waits: room for one more.
    ASSERT_TRUE(second->TakeReplay("other process", 30s));
    EXPECT_TRUE(Queue("c", 2));
    EXPECT_EQ(first->UnfinishedJobs(), 3);
}

TEST_F(ReplayQueueTest, TakersAtOnceGetDifferentJobsAndALapsedLeaseGoesToAnother) {
    const int64_t a = *Queue("a"), b = *Queue("b");
    auto takenByFirst = first->TakeReplay("first", 1s);
    auto takenBySecond = second->TakeReplay("second", 30s);
    ASSERT_TRUE(takenByFirst && takenBySecond);
    EXPECT_EQ(takenByFirst->id, a);
    EXPECT_EQ(takenBySecond->id, b);
    EXPECT_EQ(*takenByFirst->add.replay, "replay of a");
    EXPECT_EQ(takenByFirst->takes, 1);
    EXPECT_FALSE(second->TakeReplay("second", 30s)) << "a job under a live lease was taken";

    // The first taker stops renewing (its process died): once its lease ran out the job is
    // another's, and the first one's late answer lists nothing.
    std::this_thread::sleep_for(1100ms);
    auto again = second->TakeReplay("second", 30s);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, a);
    EXPECT_EQ(again->takes, 2);
    EXPECT_FALSE(Finish(*first, *takenByFirst, "first", 111));
    EXPECT_TRUE(first->Ranking(board, 10).empty());
    EXPECT_TRUE(Finish(*second, *again, "second", 222));
    EXPECT_FALSE(Finish(*second, *again, "second", 333)) << "a job was finished twice";

    const std::vector<Entry> listed = first->Ranking(board, 10);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "a");
    EXPECT_EQ(listed[0].score, 222);
    EXPECT_EQ(first->Replay(board, listed[0].replayId), "replay of a");
    const std::vector<JobOutcome> outcomes = first->Outcomes(std::vector<int64_t>{a, b});
    ASSERT_EQ(outcomes.size(), 1u) << "only the finished job has an answer";
    EXPECT_EQ(outcomes[0].text, "OK 222");
    first->Forget(std::vector<int64_t>{a}, 3600s);
    EXPECT_TRUE(first->Outcomes(std::vector<int64_t>{a}).empty());
    EXPECT_EQ(first->UnfinishedJobs(), 1);
}

TEST_F(ReplayQueueTest, AJobGivenBackIsTakenAtOnceByAnother) {
    const int64_t a = *Queue("a");
    auto taken = first->TakeReplay("stopping", 30s);
    ASSERT_TRUE(taken);
    first->ReleaseReplay(a, "stopping");
    auto again = second->TakeReplay("other", 30s);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->id, a);
    EXPECT_EQ(again->takes, 1) << "a job given back counts as never taken";
}

}  // namespace
}  // namespace board::test
