// Runs the real leaderboard server executable on a free loopback port for a test.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Runs the server as a child process and follows its log. The constructor writes board.ini, Start
// spawns the executable with its stderr on a pipe, and a reader thread appends what arrives to
// log_, where Start looks for the port. Kill ends and reaps the child, then joins the reader,
// which finishes once the pipe's write side is closed. The reader and the callers share log_ under
// mutex_. Run is separate: it goes through the shell, waits for the end and returns stdout and the
// exit code.
extern char** environ;

namespace mw::test {

// The output of one run of the executable to its end.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// A scratch folder removed at the end of the test.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mwboard-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // literal.
        path = mkdtemp(pattern.data());
    }
    ~ScratchDir() {
        std::error_code ignored;
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the destructor.
        std::filesystem::remove_all(path, ignored);
    }
};

class BoardProcess {
public:
    // Writes `settings` to DIR/board.ini ("port = 0" is added).
    BoardProcess(const std::filesystem::path& dir, const std::string& settings) : dir_(dir) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the executable reads it. Port 0 lets the system pick a free port.
        std::ofstream(ConfigPath()) << "port = 0\n" << settings;
    }
    // The reader has to be joined before the members go, since destroying a joinable thread ends
    // the program.
    ~BoardProcess() { Kill(SIGKILL); }

    std::string ConfigPath() const { return (dir_ / "board.ini").string(); }

    // Runs "--new-boards" and returns the client settings file it printed.
    std::string NewBoards(const std::string& url = {}) const {
        std::vector<std::string> args = {"--config", ConfigPath(), "--new-boards"};
        if (!url.empty()) args.insert(args.end(), {"--url", url});
        return Run(args).out;
    }

    // Starts the server and waits for its "listening" line; returns the port or -1.
    int Start() {
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        std::string exe = METEORWARD_BOARD_EXE, config = ConfigPath();
        std::vector<char*> argv = {exe.data(), const_cast<char*>("--config"), config.data(),
                                   nullptr};
        int failed = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (failed) {
            close(out[0]);
            pid_ = -1;
            return -1;
        }
        size_t from;
        {
            std::lock_guard lock(mutex_);
            from = log_.size();
        }
        reader_ = std::thread([this, fd = out[0]] {
            char buffer[4096];
            ssize_t got;
            while ((got = read(fd, buffer, sizeof buffer)) > 0) {
                std::lock_guard lock(mutex_);
                log_.append(buffer, static_cast<size_t>(got));
            }
            close(fd);
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard lock(mutex_);
                size_t at = log_.find("listening on http", from);
                size_t scheme = at == std::string::npos ? at : log_.find("://", at);
                size_t colon = scheme == std::string::npos ? scheme : log_.find(':', scheme + 3);
                if (colon != std::string::npos && log_.find('/', colon) != std::string::npos)
                    return port_ = std::stoi(log_.substr(colon + 1));
            }
            int status;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

    // Ends the server with `signal` (SIGTERM: a clean stop; SIGKILL: no chance to flush).
    void Kill(int signal) {
        if (pid_ > 0) {
            kill(pid_, signal);
            int status;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        // Outside the check above, because a child that ended by itself also leaves a reader to
        // join.
        if (reader_.joinable()) reader_.join();
    }

    // Sends `signal` and waits up to `limit` for the process to end; kills it and returns false
    // when it is still running then.
    bool EndsWithin(int signal, std::chrono::milliseconds limit) {
        if (pid_ <= 0) return true;
        kill(pid_, signal);
        const auto end = std::chrono::steady_clock::now() + limit;
        int status;
        bool ended = false;
        while (!(ended = waitpid(pid_, &status, WNOHANG) == pid_) &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (ended) pid_ = -1;
        Kill(SIGKILL);
        return ended;
    }

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/lb/"; }
    std::string Log() {
        std::lock_guard lock(mutex_);
        return log_;
    }

    static ToolRun Run(const std::vector<std::string>& args) {
        std::string command = METEORWARD_BOARD_EXE;
        for (const std::string& a : args) command += " '" + a + "'";
        return Shell(command);
    }

    // Runs a shell command; its standard output and exit status (standard error is dropped).
    static ToolRun Shell(std::string command) {
        command += " 2>/dev/null";
        ToolRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
        int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int port_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::string log_;
};

// The resident memory of a process in KB, from /proc; -1 when it is gone.
inline long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// "key = value" lines of a settings file.
inline std::map<std::string, std::string> ReadSettings(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t equals = line.find(" = ");
        if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
        // Splits at the first " = ", three characters long: "a = b = c" stores "b = c" under "a".
        // A repeated key keeps its last value.
        values[line.substr(0, equals)] = line.substr(equals + 3);
    }
    return values;
}

}  // namespace mw::test
