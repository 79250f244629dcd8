// The store's contract, run on SQLite and on PostgreSQL alike.
#include "board/BoardStore.h"

#include "board/Codes.h"
#include "support/BoardStores.h"

#include <gtest/gtest.h>

namespace board::test {
namespace {

// Drives the BoardStore interface directly, without a server, and holds both store kinds to the
// same results. The fixture builds a factory of connections, opens one and migrates it before use;
// the tests then write through AddScores and read back through Ranking, Replay and Boards. The
// rules checked are one entry per name and board, the best score kept with the data that came with
// it, ties ordered by arrival, and a replay kept just as long as it belongs to the best.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        SKIP_WITHOUT_POSTGRES(GetParam());
        stores = MakeStores(StoreConfig(GetParam(), dir.path.string()));
        store = stores();
        store->Migrate();
    }
    int64_t NewBoard() { return store->CreateBoard(NewWriteCode(), NewReadCode()); }
    // Adds carry the same time, so the time cannot settle a tie; the order of equal scores has to
    // come from the order in which the store took them. The braces pass a span of one element.
    void Add(int64_t board, const std::string& name, int32_t score, int32_t tier = 0,
             const std::string& text = "t") {
        ScoreAdd add{board, name, score, tier, text, 1766570000};
        store->AddScores({&add, 1});
    }
    std::string Order(int64_t board, int limit = 100) {
        std::string order;
        for (const Entry& e : store->Ranking(board, limit))
            order += e.name + ":" + std::to_string(e.score) + " ";
        return order;
    }

    mw::test::ScratchDir dir;
    // Kept beside the open connection so that a test can close that one and open another on the
    // same data.
    StoreFactory stores;
    std::unique_ptr<BoardStore> store;
};

TEST_P(StoreTest, KeepsTheBestScorePerNameWithItsTierAndText) {
    int64_t board = NewBoard();
    Add(board, "a", 100, 1, "first");
    Add(board, "a", 50, 2, "lower");
    Add(board, "a", 100, 3, "equal");
    // The lower and the equal score must leave the whole entry alone, so tier and text still come
    // from the first add.
    std::vector<Entry> entries = store->Ranking(board, 10);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, 100);
    EXPECT_EQ(entries[0].tier, 1);
    EXPECT_EQ(entries[0].text, "first");

    Add(board, "a", 200, 6, "Pilot+Ace_desktop");
    entries = store->Ranking(board, 10);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].score, 200);
    EXPECT_EQ(entries[0].tier, 6);
    EXPECT_EQ(entries[0].text, "Pilot+Ace_desktop");

    // Several adds of one name in one transaction still keep the best.
    std::vector<ScoreAdd> batch = {{board, "b", 10, 0, "x", 1}, {board, "b", 30, 4, "y", 2},
                                   {board, "b", 20, 5, "z", 3}};
    // The best sits in the middle of the batch, so neither "first wins" nor "last wins" passes:
    // 10, 30, 20 must leave 30 with its tier 4.
    store->AddScores(batch);
    EXPECT_EQ(Order(board), "a:200 b:30 ");
    EXPECT_EQ(store->Ranking(board, 10)[1].tier, 4);
}

TEST_P(StoreTest, OrdersBestFirstAndEqualScoresByWhoReachedThemFirst) {
    int64_t board = NewBoard();
    Add(board, "c", 100);
    Add(board, "d", 300);
    Add(board, "e", 100);
    Add(board, "f", 200);
    Add(board, "g", 50);
    Add(board, "g", 100);  // reaches 100 after c and e
    Add(board, "c", 100);  // a repeat keeps c's place
    Add(board, "h", 300);
    EXPECT_EQ(Order(board), "d:300 h:300 f:200 c:100 e:100 g:100 ");
    EXPECT_EQ(Order(board, 2), "d:300 h:300 ");
    // A real improvement does move c: 101 ranks above the 100s whatever the order of arrival.
    Add(board, "c", 101);
    EXPECT_EQ(Order(board), "d:300 h:300 f:200 c:101 e:100 g:100 ");
}

TEST_P(StoreTest, BoardsAreSeparateAndSurviveANewConnection) {
    std::string write = NewWriteCode(), read = NewReadCode();
    int64_t first = store->CreateBoard(write, read);
    int64_t second = NewBoard();
    Add(first, "same", 10);
    Add(second, "same", 20);
    Add(second, "other", 5);
    // The first connection is closed before the second opens, so nothing can be read from its
    // memory. Migrate then runs on a database that already has its tables and must leave the rows
    // in place.
    store.reset();

    std::unique_ptr<BoardStore> again = stores();
    again->Migrate();
    bool found = false;
    for (const BoardCodes& b : again->Boards())
        if (b.id == first) found = b.writeCode == write && b.readCode == read;
    EXPECT_TRUE(found);
    ASSERT_EQ(again->Ranking(first, 10).size(), 1u);
    EXPECT_EQ(again->Ranking(first, 10)[0].score, 10);
    EXPECT_EQ(again->Ranking(second, 10).size(), 2u);
    // An id no board has gives an empty ranking, not an error.
    EXPECT_TRUE(again->Ranking(second + 1000, 10).empty());
}

TEST_P(StoreTest, KeepsOneReplayPerNameTheReplayOfItsBest) {
    int64_t board = NewBoard(), other = NewBoard();
    // Empty bytes mean a score without a replay: no id is made, and the empty one is returned.
    auto submit = [&](int64_t on, const std::string& name, int32_t score, std::string bytes) {
        ScoreAdd add{on, name, score, 1, "t", 1766570000};
        if (!bytes.empty()) {
            add.replay = std::make_shared<const std::string>(std::move(bytes));
            add.replayId = NewReplayId();
        }
        store->AddScores({&add, 1});
        return add.replayId;
    };
    // A name that is missing gives a marker text, as an empty id already means "listed without a
    // replay".
    auto listedId = [&](int64_t on, const std::string& name) {
        for (const Entry& e : store->Ranking(on, 10))
            if (e.name == name) return e.replayId;
        return std::string("(not listed)");
    };
    // Bytes of every value, a NUL among them, come back as they went in.
    std::string binary("MW\0\x01\xff\x80 replay", 13);
    // The bytes were built with an explicit length of 13; taken as a C string they would end at
    // the NUL, after "MW".
    const std::string first = submit(board, "ace", 100, binary);
    EXPECT_EQ(listedId(board, "ace"), first);
    EXPECT_EQ(store->Replay(board, first), binary);
    // Another board's read code cannot fetch it.
    EXPECT_EQ(store->Replay(other, first), std::nullopt);

    const struct {
        const char* what;
        int32_t score;
        bool replaces;
    } cases[] = {{"a lower score", 50, false}, {"an equal score", 100, false}, {"a better score", 150, true}};
    // The id of the best score's replay so far. It stays at the first one through 50 and 100,
    // which do not beat 100, and moves on at 150.
    std::string kept = first;
    for (const auto& c : cases) {
        const std::string id = submit(board, "ace", c.score, std::string("game ") + c.what);
        EXPECT_EQ(listedId(board, "ace"), c.replaces ? id : kept) << c.what;
        EXPECT_EQ(store->Replay(board, id).has_value(), c.replaces) << c.what;
        EXPECT_EQ(store->Replay(board, kept).has_value(), !c.replaces) << c.what << ": the old one stays only while it is the best's";
        if (c.replaces) kept = id;
    }
    // A better score without a replay drops the kept one; other names keep theirs.
    const std::string bob = submit(board, "bob", 10, "bob's");
    submit(board, "ace", 200, "");
    EXPECT_EQ(listedId(board, "ace"), "");
    EXPECT_EQ(store->Replay(board, kept), std::nullopt);
    EXPECT_EQ(store->Replay(board, bob), "bob's");
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgresql), StoreName);

}  // namespace
}  // namespace board::test
