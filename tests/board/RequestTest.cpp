// Request targets of the leaderboard protocol: what is accepted, and what each refusal answers.
#include "board/Request.h"

#include "board/Codes.h"

#include <gtest/gtest.h>

#include <string>

namespace board {
namespace {

// Feeds request targets to ParseRequest and checks which alternative of the returned variant comes
// back: an add, a pipe, a seed, a health check, a replay fetch, or an Answer with a refusal's
// status and text. The targets are built from two well-formed codes, 44 characters for writing and
// 24 lowercase hex digits for reading, so that a case can spoil one part and leave the rest valid.
// The last test turns to the code generators, their form checks and their comparison.
const std::string kWrite = "Abcdefghij-_klmnopqrstuvwxyz0123456789ABCDEF";
const std::string kRead = "0123456789abcdef01234567";
const std::string kAdd = "/lb/" + kWrite + "/add/";

TEST(BoardRequest, ReadsAnAddWithItsArgumentsUnescapedPerSegment) {
    // The target is split at "/" before its escapes are undone, so "%2F" becomes a slash inside
    // the name; undone first, it would make a fifth argument and the add would be refused. Score
    // and tier are at their upper limits: the table below refuses 2147483648 and 7.
    Request r = ParseRequest(kAdd + "id%2F7/2147483647/6/Pilot+Ace_desktop%E3%81%82/", "/lb/");
    auto* add = std::get_if<AddRequest>(&r);
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->code, kWrite);
    EXPECT_EQ(add->name, "id/7");
    EXPECT_EQ(add->score, 2147483647);
    EXPECT_EQ(add->tier, 6);
    // "+" stays: the clients turn it back into a space when they show it.
    EXPECT_EQ(add->text, "Pilot+Ace_desktop\xE3\x81\x82");

    // A name of 32 bytes (the most a game lets a player set) with its tag is taken whole.
    std::string longest(32, 'n');
    // Assigning to r replaces the variant that add points into, so the checks on add have to come
    // before this line. The text here is 32 + 8 = 40 bytes.
    auto* full = std::get_if<AddRequest>(&(r = ParseRequest(kAdd + "n/0/0/" + longest + "_desktop", "/lb/")));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->text, longest + "_desktop");
}

TEST(BoardRequest, ReadsPipeAndHealth) {
    for (const char* tail : {"/pipe/", "/pipe"}) {
        Request r = ParseRequest("/lb/" + kRead + tail, "/lb/");
        auto* pipe = std::get_if<PipeRequest>(&r);
        ASSERT_NE(pipe, nullptr) << tail;
        EXPECT_EQ(pipe->code, kRead);
        EXPECT_FALSE(pipe->day);
    }
    // A daily board's past day, and its seed.
    for (const char* tail : {"/pipe/2027-01-03", "/pipe/2027-01-03/"}) {
        Request r = ParseRequest("/lb/" + kRead + tail, "/lb/");
        auto* pipe = std::get_if<PipeRequest>(&r);
        ASSERT_NE(pipe, nullptr) << tail;
        // Days are counted from 1970-01-01: 57 years of 365 days and 14 leap days give 20819 for
        // 2027-01-01, and two more reach January 3.
        EXPECT_EQ(pipe->day, 20821) << tail;
    }
    Request seed = ParseRequest("/lb/" + kRead + "/seed/", "/lb/");
    ASSERT_TRUE(std::holds_alternative<SeedRequest>(seed));
    EXPECT_EQ(std::get<SeedRequest>(seed).code, kRead);
    EXPECT_TRUE(std::holds_alternative<HealthRequest>(ParseRequest("/lb/", "/lb/")));
}

TEST(BoardRequest, ReadsAKeptReplaysFetch) {
    const std::string id = "0123456789abcdef0123456789abcdef";
    for (const char* tail : {"", "/"}) {
        Request r = ParseRequest("/lb/" + kRead + "/replay/" + id + tail, "/lb/");
        auto* replay = std::get_if<ReplayRequest>(&r);
        ASSERT_NE(replay, nullptr) << tail;
        EXPECT_EQ(replay->code, kRead);
        EXPECT_EQ(replay->id, id);
    }
    // The write code with three arguments is still a submission.
    EXPECT_TRUE(std::holds_alternative<AddRequest>(ParseRequest("/lb/" + kWrite + "/replay/ace/3/Pilot_desktop", "/lb/")));
}

struct Refusal {
    const char* name;
    std::string target;
    int status;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name on a
// failure; without it the struct would be dumped as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class BoardRequestRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(BoardRequestRefusal, AnswersFourHundreds) {
    Request r = ParseRequest(GetParam().target, "/lb/");
    auto* answer = std::get_if<Answer>(&r);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->status, GetParam().status);
    EXPECT_FALSE(answer->text.empty());
    // The refusal must not echo the write code, since whoever reads the message could then submit
    // scores with it.
    EXPECT_EQ(answer->text.find(kWrite), std::string::npos);
}

// The status tells the kind of fault: 404 for a path of no known shape, 403 for a code of the
// wrong form or the wrong kind for its verb, 400 for bad arguments, 414 for a target that is too
// long, its query counted. Some cases sit just past a limit: 33 bytes before the tag, or 17 in it,
// while the whole text stays well under 64. A case's name becomes part of the test's name, so it
// has to be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, BoardRequestRefusal,
    ::testing::Values(
        Refusal{"OtherPrefix", "/other/" + kWrite + "/add/n/1/0/t", 404},
        Refusal{"UnknownVerb", "/lb/" + kWrite + "/delete/n", 404},
        Refusal{"NoVerb", "/lb/" + kWrite, 404},
        Refusal{"PipeWithExtra", "/lb/" + kRead + "/pipe/2027-01-03/x", 404},
        Refusal{"PipeOfNoDay", "/lb/" + kRead + "/pipe/x", 400},
        Refusal{"PipeOfADayNotOnTheCalendar", "/lb/" + kRead + "/pipe/2027-02-29", 400},
        Refusal{"PipeOfADayWrittenShort", "/lb/" + kRead + "/pipe/2027-1-03", 400},
        Refusal{"SeedWithExtra", "/lb/" + kRead + "/seed/x", 404},
        Refusal{"WriteCodeAsksTheSeed", "/lb/" + kWrite + "/seed/", 403},
        Refusal{"ReplayIdTooShort", "/lb/" + kRead + "/replay/0123456789abcdef", 404},
        Refusal{"ReplayIdUpperCase", "/lb/" + kRead + "/replay/0123456789ABCDEF0123456789ABCDEF", 404},
        Refusal{"ReplayFetchBadCode", "/lb/" + kRead.substr(1) + "/replay/0123456789abcdef0123456789abcdef", 403},
        Refusal{"MissingArgument", kAdd + "n/1/0", 400},
        Refusal{"ExtraArgument", kAdd + "n/1/0/t/x", 400},
        Refusal{"ReadCodeWrites", "/lb/" + kRead + "/add/n/1/0/t", 403},
        Refusal{"WriteCodeReads", "/lb/" + kWrite + "/pipe/", 403},
        Refusal{"ShortWriteCode", "/lb/" + kWrite.substr(1) + "/add/n/1/0/t", 403},
        Refusal{"UpperCaseReadCode", "/lb/0123456789ABCDEF01234567/pipe/", 403},
        Refusal{"NegativeScore", kAdd + "n/-1/0/t", 400},
        Refusal{"ScoreAbove32Bits", kAdd + "n/2147483648/0/t", 400},
        Refusal{"ScoreWithSign", kAdd + "n/+5/0/t", 400},
        Refusal{"ScoreNotDecimal", kAdd + "n/12a/0/t", 400},
        Refusal{"EmptyScore", kAdd + "n//0/t", 400},
        Refusal{"TierSeven", kAdd + "n/1/7/t", 400},
        Refusal{"NegativeTier", kAdd + "n/1/-1/t", 400},
        Refusal{"EmptyName", kAdd + "/1/0/t", 400},
        Refusal{"NameTooLong", kAdd + std::string(65, 'n') + "/1/0/t", 400},
        Refusal{"TextTooLong", kAdd + "n/1/0/" + std::string(65, 't'), 400},
        Refusal{"EmptyText", kAdd + "n/1/0/", 400},
        Refusal{"NamePartTooLong", kAdd + "n/1/0/" + std::string(33, 't') + "_desktop", 400},
        Refusal{"TagTooLong", kAdd + "n/1/0/t_" + std::string(17, 'd'), 400},
        Refusal{"OverrideInText", kAdd + "n/1/0/a%E2%80%AEb_desktop", 400},
        Refusal{"IsolateInText", kAdd + "n/1/0/a%E2%81%A6b_desktop", 400},
        Refusal{"OnlyBlanksBeforeTag", kAdd + "n/1/0/+++_desktop", 400},
        Refusal{"OnlyZeroWidthBeforeTag", kAdd + "n/1/0/%E2%80%8B%E3%85%A4_desktop", 400},
        Refusal{"C1ControlInTag", kAdd + "n/1/0/a_%C2%9B", 400},
        Refusal{"UrlTooLong", kAdd + "n/1/0/t?" + std::string(600, 'q'), 414},
        Refusal{"PipeInText", kAdd + "n/1/0/a%7Cb", 400},
        Refusal{"PipeInName", kAdd + "a|b/1/0/t", 400},
        Refusal{"LineFeedInText", kAdd + "n/1/0/a%0Ab", 400},
        Refusal{"CarriageReturnInName", kAdd + "a%0Db/1/0/t", 400},
        Refusal{"NulInText", kAdd + "n/1/0/a%00b", 400},
        Refusal{"DeleteInText", kAdd + "n/1/0/a%7Fb", 400},
        Refusal{"C1ControlInText", kAdd + "n/1/0/a%C2%85b", 400},
        Refusal{"BrokenUtf8", kAdd + "n/1/0/a%FFb", 400},
        Refusal{"OverlongUtf8", kAdd + "n/1/0/%C0%AF", 400},
        Refusal{"BadEscape", kAdd + "n/1/0/a%G1", 400},
        Refusal{"CutEscape", kAdd + "n/1/0/a%4", 400}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(BoardCodes, NewCodesHaveTheirFormsAndDiffer) {
    std::string write = NewWriteCode(), read = NewReadCode();
    EXPECT_TRUE(IsWriteCode(write)) << write.size();
    EXPECT_TRUE(IsReadCode(read)) << read.size();
    // A second call must give another code, so a generator that returns one well-formed constant
    // fails here.
    EXPECT_NE(write, NewWriteCode());
    EXPECT_NE(read, NewReadCode());
    EXPECT_TRUE(SameCode(write, write));
    std::string last = write;
    // Swapping the last character for one it surely is not leaves 43 equal characters in front, so
    // the comparison has to reach the end of the code.
    last.back() = last.back() == 'A' ? 'B' : 'A';
    EXPECT_FALSE(SameCode(write, last));
    EXPECT_FALSE(SameCode(write, write.substr(0, 43)));
}

}  // namespace
}  // namespace board
