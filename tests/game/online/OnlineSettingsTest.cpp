// The deployment settings file: what is read, and how each problem is named without its code.
#include "game/online/OnlineSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/online/OnlineFixture.h"

namespace mw::test {
namespace {

// Exactly 44 characters, with both - and _ among them, so a file that parses also shows that these
// two are allowed in a write code.
const std::string kSpeedWrite = "ZZdefghij-_klmnopqrstuvwxyz0123456789ABCDEFG";

// Builds a settings file that parses as it stands, so a test changes one thing and knows what
// caused the result. The line whose key is drop is left out, and extra is added after the rest.
// Lines in extra must bring their own line ends.
std::string File(const std::string& extra = "", const std::string& drop = "") {
    std::string lines[] = {"url = http://scores.example.org:8080/lb/", "private_code = " + kWriteCode,
                           "public_code = " + kReadCode, "private_code_speed = " + kSpeedWrite,
                           "public_code_speed = fedcba9876543210fedcba98", "id = Ace Pilot"};
    std::string text = "# deployment\n";
    // The key is compared together with the space after it. Dropping "private_code" therefore
    // removes that line and leaves "private_code_speed" in place.
    for (const std::string& l : lines)
        if (drop.empty() || l.rfind(drop + " ", 0) != 0) text += l + "\n";
    // Being last matters when extra repeats a key from the list: a second id line, for instance,
    // is the one whose name gets judged.
    return text + extra;
}

// The extra lines mix "\n" and "\r\n" ends, so 2.5 must be read without the carriage return behind
// it. Board 1 is the speed board here, and a board number of -1 gives nothing, so a caller has to
// test BoardOf's result before using it.
TEST(OnlineSettings, ReadsEveryKeyAndDefaultsTheSpeedAddress) {
    std::string why;
    auto s = OnlineSettings::Parse(
        File("ads_play_store_id = 1234567\nads_test = false\ntimeout = 2.5\r\nverified = yes\n"), why);
    ASSERT_TRUE(s) << why;
    EXPECT_TRUE(s->verified);
    EXPECT_TRUE(s->BoardOf(1)->verified);
    EXPECT_EQ(s->BoardOf(1)->readCode, "fedcba9876543210fedcba98");
    EXPECT_FALSE(s->BoardOf(-1));
    EXPECT_EQ(s->webURL, "http://scores.example.org:8080/lb/");
    // File() writes no address for the speed board, so the main one has to be filled in.
    EXPECT_EQ(s->webURL_speed, s->webURL);
    EXPECT_EQ(s->privateCode, kWriteCode);
    EXPECT_EQ(s->publicCode_speed, "fedcba9876543210fedcba98");
    EXPECT_EQ(s->id, "Ace Pilot");
    EXPECT_EQ(s->playStoreID, "1234567");
    EXPECT_FALSE(s->isTestAd);
    EXPECT_DOUBLE_EQ(s->timeoutSeconds, 2.5);
    EXPECT_FALSE(s->HasDailyBoard()) << "a file without the daily board's codes has none";
}

// Parses twice: with the two daily codes alone the board takes over the main address, and with
// url_daily added it uses that address instead. The two codes are what make HasDailyBoard() true.
TEST(OnlineSettings, ReadsTheDailyBoardAtItsOwnAddressOrTheMainOne) {
    const std::string daily = "private_code_daily = " + kSpeedWrite + "\npublic_code_daily = 00112233445566778899aabb\n";
    std::string why;
    auto s = OnlineSettings::Parse(File(daily), why);
    ASSERT_TRUE(s) << why;
    EXPECT_TRUE(s->HasDailyBoard());
    EXPECT_EQ(s->webURL_daily, s->webURL);
    EXPECT_EQ(s->publicCode_daily, "00112233445566778899aabb");
    s = OnlineSettings::Parse(File(daily + "url_daily = https://daily.example.org/lb/\n"), why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(s->webURL_daily, "https://daily.example.org/lb/");
}

// Goes through LoadCurrent and a real file instead of Parse, because a relative ca_file is
// resolved against the folder of the settings file and text alone has no folder. The three cases
// are no name, a relative name and an absolute one, which stays as written.
TEST(OnlineSettings, HttpsWithThePrivateBoardsCaFile) {
    // The process id in the folder name keeps test processes that run at the same time out of each
    // other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("mw-online-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const struct {
        const char* line;
        std::string caFile;
    } cases[] = {
        {"", ""},
        {"ca_file = board-ca.pem\n", (dir / "board-ca.pem").string()},
        {"ca_file = /etc/board/ca.pem\n", "/etc/board/ca.pem"},
    };
    for (const auto& c : cases) {
        const std::string path = (dir / "online.ini").string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before LoadCurrent opens the file. The http address is dropped to leave the https one as
        // the only url line.
        std::ofstream(path) << File(std::string("url = https://scores.example.org/lb/\n") + c.line, "url");
        OnlineSettings::LoadCurrent(path);
        const auto& s = OnlineSettings::Current();
        ASSERT_TRUE(s) << c.line;
        EXPECT_EQ(s->webURL, "https://scores.example.org/lb/");
        EXPECT_EQ(s->caFile, c.caFile) << "a relative name is taken beside the settings file";
    }
    // Current() outlives the test, so it is emptied here to keep later tests in the process from
    // starting with these settings.
    OnlineSettings::Current().reset();
    std::filesystem::remove_all(dir);
}

// A name the leaderboard would refuse stops the uploads only: the rankings can still be read.
TEST(OnlineSettings, KeepsTheRankingsForANameTheServerWouldRefuse) {
    std::string why;
    // C2 9B is the valid UTF-8 form of U+009B, a control character, so the encoding is fine and
    // the character itself is at fault. The literal is split because "b" would otherwise be read
    // as another hex digit of the escape.
    auto bad = OnlineSettings::Parse(File("id = a\xC2\x9B" "b\n"), why);
    ASSERT_TRUE(bad) << why;
    EXPECT_EQ(bad->idFault, names::Fault::Control);
    auto none = OnlineSettings::Parse(File("id =\n"), why);
    ASSERT_TRUE(none) << why;
    EXPECT_EQ(none->idFault, names::Fault::None) << "no name: nothing to upload, nothing wrong";
}

// One refused file. The name becomes part of the test's name, so it must be unique and made of
// letters and digits; says is a fragment the message must contain, not the whole message.
struct BadFile {
    const char* name;
    std::string text;
    const char* says;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as
// BadFile. It prints the case name alone and keeps the file's text, codes included, out of the
// test output.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class OnlineSettingsRefused : public ::testing::TestWithParam<BadFile> {};

// Each case must fail to parse, name its problem and leave the codes out of the message.
TEST_P(OnlineSettingsRefused, NamesTheSettingButNeverACode) {
    std::string why;
    EXPECT_FALSE(OnlineSettings::Parse(GetParam().text, why));
    EXPECT_NE(why.find(GetParam().says), std::string::npos) << why;
    // The last entry is the write code without its first character, as the WriteCodeTooShort case
    // has it. A message quoting those 43 characters would not contain the full code, so the search
    // for kWriteCode alone would miss it.
    for (const std::string& code : {kWriteCode, kReadCode, kSpeedWrite, kWriteCode.substr(1)})
        EXPECT_EQ(why.find(code), std::string::npos) << why;
}

// Cases about a bad code first drop the good line, so the bad one is the only line with that key.
// In WriteCodeTooLong an "x" before the 44 characters gives the 45 in the message. UnknownShortKey
// expects the key to be quoted, while UnknownKey and NotKeyValue put the write code where a key
// belongs, and there the message must not repeat it.
INSTANTIATE_TEST_SUITE_P(
    Table, OnlineSettingsRefused,
    ::testing::Values(
        BadFile{"Empty", "", "url is missing"},
        BadFile{"NoReadCode", File("", "public_code"), "public_code is missing"},
        BadFile{"WriteCodeTooLong", File("", "private_code") + "private_code = x" + kWriteCode + "\n",
                "private_code must be 44 letters, digits, - or _ (it is 45 characters long)"},
        BadFile{"WriteCodeTooShort", File("", "private_code") + "private_code = " + kWriteCode.substr(1) + "\n",
                "private_code must be 44"},
        BadFile{"ReadCodeUpperCase", File("", "public_code") + "public_code = 0123456789ABCDEF01234567\n",
                "public_code must be 24"},
        BadFile{"SpeedWriteCodeBad", File("", "private_code_speed") + "private_code_speed = " + kSpeedWrite + "!\n",
                "private_code_speed must be 44"},
        BadFile{"DailyReadCodeAlone", File("public_code_daily = 00112233445566778899aabb\n"),
                "private_code_daily is missing"},
        BadFile{"DailyWriteCodeBad", File("private_code_daily = " + kSpeedWrite + "=\n"), "private_code_daily must be 44"},
        BadFile{"OtherScheme", File("url = ftp://scores.example.org/lb/\n"), "url must be an http:// or https://"},
        BadFile{"HttpsNoHost", File("url = https:///lb/\n"), "url must be"},
        BadFile{"EmptyCaFile", File("ca_file =\n"), "ca_file must name a file"},
        BadFile{"NoLbTail", File("url = http://scores.example.org/\n"), "url must be"},
        BadFile{"NoHost", File("url = http:///lb/\n"), "url must be"},
        BadFile{"SpaceInUrl", File("url = http://a b/lb/\n"), "url must be"},
        BadFile{"StoreIdLetters", File("ads_play_store_id = 12345a7\n"), "ads_play_store_id must be 7"},
        BadFile{"Verified", File("verified = true\n"), "verified must be yes or no, not \"true\""},
        BadFile{"TestFlag", File("ads_test = yes\n"), "ads_test must be true or false, not \"yes\""},
        BadFile{"Timeout", File("timeout = 0\n"), "timeout must be a number of seconds from 0.1 to 60, not \"0\""},
        BadFile{"UnknownShortKey", File("colour = 1\n"), "unknown setting \"colour\""},
        BadFile{"UnknownKey", File(kWriteCode + " = 1\n"), "unknown setting"},
        BadFile{"NotKeyValue", File(kWriteCode + "\n"), "is not \"key = value\""}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mw::test
