// meteorward-board: the self-hosted leaderboard server the game's world rankings talk to.
#include "board/Codes.h"
#include "board/Config.h"
#include "board/Server.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr const char* kUsage =
    "usage: meteorward-board --config FILE [--port N]\n"
    "       meteorward-board --config FILE --new-boards [--url URL] [--id NAME]\n"
    "       meteorward-board --version\n"
    "\n"
    "Without --new-boards: serve the leaderboards in the store named by FILE.\n"
    "--new-boards: make the three boards a game needs (original mode, speed mode and the\n"
    "  daily challenge) and print\n"
    "  the game's online.ini for them (address, write and read codes, display name).\n"
    "  --url is the address the game uses (default: the settings' public_url, else\n"
    "  http://listen:port/base); --id the display name written into it (default Pilot).\n";

// Keeps lines logged by different threads from mixing.
std::mutex g_logMutex;

void Log(const std::string& line) {
    std::lock_guard lock(g_logMutex);
    std::cerr << "meteorward-board: " << line << '\n' << std::flush;
}

std::string DefaultUrl(const board::Config& config, int port) {
    return (config.tlsCert.empty() ? "http://" : "https://") + config.listen + ":" + std::to_string(port) + config.base;
}

// Creates the boards first and writes the settings afterwards, so a store error thrown on the way
// leaves out empty. The text goes to a stream because main both prints it and may save it.
int NewBoards(const board::Config& config, std::string url, const std::string& id, std::ostream& out) {
    std::unique_ptr<board::BoardStore> store = board::MakeStores(config)();
    store->Migrate();
    // Write and read codes alternate: 0 and 1 belong to the original mode, 2 and 3 to the speed
    // mode, hence mode * 2 and mode * 2 + 1.
    std::string codes[4];
    for (int mode = 0; mode < 2; ++mode) {
        codes[mode * 2] = board::NewWriteCode();
        codes[mode * 2 + 1] = board::NewReadCode();
        // Scene 1 is the original mode's game, 2 the speed mode's: a verified board takes only
        // replays of its own mode.
        store->CreateBoard(codes[mode * 2], codes[mode * 2 + 1], mode + 1);
    }
    // The daily challenge: the original mode's game on the seed of the day.
    const std::string dailyWrite = board::NewWriteCode(), dailyRead = board::NewReadCode();
    // The daily secret goes to the store alone; it is not part of the printed settings.
    store->CreateDailyBoard(dailyWrite, dailyRead, board::NewDailySecret(), 1);
    // The order is --url, then public_url, then an address made from the listening settings.
    if (url.empty()) url = config.publicUrl.empty() ? DefaultUrl(config, config.port) : config.publicUrl;
    out << "# The game's leaderboard settings: save as online.ini in its data folder\n"
                 "# (or pass it with --online FILE). It holds the boards' write codes:\n"
                 "# keep it private and out of version control.\n"
              << "url = " << url << "\n"
              << "private_code = " << codes[0] << "\n"
              << "public_code = " << codes[1] << "\n"
              << "private_code_speed = " << codes[2] << "\n"
              << "public_code_speed = " << codes[3] << "\n"
              << "private_code_daily = " << dailyWrite << "\n"
              << "public_code_daily = " << dailyRead << "\n"
              << "id = " << id << "\n";
    // The game submits its replays, not the plain add, to a verified server.
    if (config.verified) out << "verified = yes\n";
    // Log writes to standard error, so standard output can be redirected straight into online.ini.
    Log("made three boards");
    return 0;
}

// With `online_ini` set, the new boards' settings are also written there, where the page
// finds them beside itself; a file already there is kept (its boards would be lost to the page).
int WriteOnlineIni(const board::Config& config, const std::string& text) {
    if (config.onlineIni.empty()) return 0;
    // O_EXCL makes the test for an existing file and its creation one step, so a file that appears
    // meanwhile is not overwritten. Mode 0600 keeps the write codes readable by the owner only.
    int fd = open(config.onlineIni.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log(errno == EEXIST ? "kept " + config.onlineIni + " as it is; the new boards are printed only"
                            : "cannot write " + config.onlineIni + ": " + std::strerror(errno));
        return errno == EEXIST ? 0 : 1;
    }
    bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // close stands first so that it runs even after a failed write; it can also report a write
    // error that came late.
    written = close(fd) == 0 && written;
    if (!written) {
        Log("cannot write " + config.onlineIni);
        // A partial file must go, or the next run would find it and keep it as the page's
        // settings.
        unlink(config.onlineIni.c_str());
        return 1;
    }
    Log("wrote " + config.onlineIni + ", served beside the page");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string configPath, url, id = "Pilot";
    // -1 means that no --port was given, which leaves 0 usable as a real value.
    int port = -1;
    bool newBoards = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the following argument and moves i past it. At the end it returns null, so a last
        // "--port" fails its own branch and falls to the incomplete-argument message.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* value = nullptr;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "meteorward-board " << METEORWARD_VERSION << "\n";
            return 0;
        } else if (arg == "--new-boards") {
            newBoards = true;
        } else if (arg == "--config" && (value = next())) {
            configPath = value;
        } else if (arg == "--url" && (value = next())) {
            url = value;
        } else if (arg == "--id" && (value = next())) {
            id = value;
        } else if (arg == "--port" && (value = next())) {
            char* end = nullptr;
            long parsed = std::strtol(value, &end, 10);
            // A character left after the number, as in "80x", is refused along with values outside
            // 0 to 65535.
            if (*end || parsed < 0 || parsed > 65535) {
                std::cerr << kUsage;
                return 2;
            }
            port = static_cast<int>(parsed);
        } else {
            std::cerr << "unknown or incomplete argument: " << arg << "\n" << kUsage;
            return 2;
        }
    }
    if (configPath.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::string error;
    std::optional<board::Config> config = board::LoadConfig(configPath, error);
    if (!config) {
        Log(error);
        return 2;
    }
    // Applied after loading, so the command line wins over the file, also for the address that
    // NewBoards may print.
    if (port >= 0) config->port = port;

    try {
        if (newBoards) {
            std::ostringstream text;
            int made = NewBoards(*config, url, id, text);
            // Printed before the file is tried: the boards already exist, and their codes would be
            // lost if only a failing write held them.
            std::cout << text.str() << std::flush;
            return made != 0 ? made : WriteOnlineIni(*config, text.str());
        }

        // Signals are taken by one waiting thread, which stops the server cleanly.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        // New threads inherit this mask, so it must be set before the server and the waiter exist.
        // A thread without it could take SIGINT or SIGTERM by the default action and end the
        // process at once.
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
        // Writing to a connection the client has closed then gives an error instead of ending the
        // process.
        std::signal(SIGPIPE, SIG_IGN);

        board::Server server(*config, board::MakeStores(*config), Log);
        int bound = server.Bind();
        if (bound < 0) {
            Log("cannot listen on " + config->listen + ":" + std::to_string(config->port));
            return 1;
        }
        // The server is captured by reference, which holds because the thread is joined before
        // server goes out of scope.
        std::thread waiter([&server, signals] {
            int signal = 0;
            // Returns for a signal from outside and for the one sent after Run, so Stop may be
            // called on a server whose Run has already returned.
            sigwait(&signals, &signal);
            server.Stop();
        });
        Log("listening on " + DefaultUrl(*config, bound) + " (" + config->store + " store)");
        server.Run();
        // Wakes the waiter if the server stopped for another reason.
        pthread_kill(waiter.native_handle(), SIGTERM);
        // The join comes after the signal: the thread's handle stays valid until then, even if the
        // waiter has already finished.
        waiter.join();
        Log("stopped");
        return 0;
    } catch (const std::exception& e) {
        // Store and start-up errors thrown as exceptions end with code 1; bad arguments or
        // settings have already returned 2.
        Log(e.what());
        return 1;
    }
}
