// SIGTERM and SIGINT end a running game as closing its window does: a normal exit, the results
// printed, the settings on disk and the log's last line saying why it stopped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Runs the built game as a child process, once per case, signals it while it plays and judges it
// from outside: by its wait status, its redirected output and the files in its data folder. The
// order matters: spawn, wait for the settings file, signal, reap within a deadline, and only then
// read the output, since the child may still be writing until it has gone.
extern char** environ;

namespace mw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct StopCase {
    const char* name;
    int signal;
    bool window;  // the window backend on SDL's dummy video driver
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopSignal : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopSignal, EndsTheGameAsTheCloseButtonDoes) {
    const StopCase& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("mw-stop-" + std::to_string(::getpid()) + "-" + c.name);
    // A folder left under the same name could already hold the settings file, which would end the
    // wait below before the child plays.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::vector<std::string> args = {METEORWARD_GAME_EXE, "--scene", "1", "--autoplay", "--seed", "3",
                                     "--game-seconds", "100000", "--data-dir", (dir / "data").string()};
    if (!c.window) args.insert(args.begin() + 1, "--headless");
    // These pointers reach into the strings of args, so args must be complete before this and stay
    // unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Set before the spawn, because the child gets its environment from this process through
    // environ.
    if (c.window) ::setenv("SDL_VIDEODRIVER", "dummy", 1);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, (dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, (dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);

    // Playing once the first frames have written the settings.
    const auto end = Clock::now() + 20s;
    while (!fs::exists(dir / "data/settingssavedata.ren") && Clock::now() < end) std::this_thread::sleep_for(10ms);
    // The file can exist before it is fully written, so the child gets a moment more. The wait
    // above also ends, without failing, after 20 seconds.
    std::this_thread::sleep_for(200ms);
    ASSERT_EQ(::kill(pid, c.signal), 0);
    int status = 0;
    // WNOHANG returns 0 while the child runs, which leaves room for a deadline; past it the child
    // is killed and reaped, so none outlives the test.
    for (auto stop = Clock::now() + 20s; ::waitpid(pid, &status, WNOHANG) == 0;) {
        if (Clock::now() > stop) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "still running long after the signal";
        }
        std::this_thread::sleep_for(10ms);
    }
    // A signal left to its default action would kill the child, and WIFEXITED would be false; a
    // handled one lets it exit by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(dir / "err");
    const std::string why = c.signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM";
    if (c.window) {
        // The window build's file log ends with the line, closed whole.
        const std::string log = ReadAll(dir / "data/meteorward.log");
        // The newline is part of the search, so a line cut short after the reason does not match.
        EXPECT_NE(log.rfind(why + "\n"), std::string::npos) << log.substr(log.size() > 400 ? log.size() - 400 : 0);
    } else {
        EXPECT_NE(ReadAll(dir / "err").find(why), std::string::npos);
        EXPECT_NE(ReadAll(dir / "out").find("result scene=1"), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(dir / "data/settingssavedata.ren"));
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignal,
                         ::testing::Values(StopCase{"HeadlessTerm", SIGTERM, false},
                                           StopCase{"HeadlessInt", SIGINT, false},
                                           StopCase{"WindowTerm", SIGTERM, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mw
