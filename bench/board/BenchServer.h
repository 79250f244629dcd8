// What the server benchmarks share: running the real executable, reading the settings it prints,
// and watching its memory.
#pragma once

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace bench {

inline std::string Capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
    pclose(pipe);
    return out;
}

inline std::map<std::string, std::string> Settings(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t equals = line.find(" = ");
        if (!line.empty() && line[0] != '#' && equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 3);
    }
    return values;
}

// The server executable on DIR/board.ini, pinned to core `cpu` (-1: not pinned), its log in
// DIR/server.log (appended); returns its pid and sets `port`, or -1.
inline pid_t StartServer(const std::filesystem::path& dir, int cpu, int& port) {
    std::filesystem::path log = dir / "server.log";
    std::streamoff from = 0;
    {
        std::ifstream in(log, std::ios::ate);
        if (in) from = in.tellg();
    }
    pid_t pid = fork();
    if (pid == 0) {
        if (cpu >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        FILE* out = std::fopen(log.c_str(), "a");
        if (out) dup2(fileno(out), 2);
        std::string config = (dir / "board.ini").string();
        execl(METEORWARD_BOARD_EXE, METEORWARD_BOARD_EXE, "--config", config.c_str(), nullptr);
        _exit(127);
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(log);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        size_t at = text.find("listening on http", static_cast<size_t>(from));
        size_t scheme = at == std::string::npos ? at : text.find("://", at);
        size_t colon = scheme == std::string::npos ? scheme : text.find(':', scheme + 3);
        if (colon != std::string::npos && text.find('/', colon) != std::string::npos) {
            port = std::stoi(text.substr(colon + 1));
            return pid;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

#ifdef METEORWARD_PG_CLUSTER
// A throwaway PostgreSQL cluster in `dir`; its connection string, or empty (with the reason on
// standard error) when none starts. StopCluster removes it.
inline std::string StartCluster(const std::filesystem::path& dir) {
    std::string started = Capture(std::string(METEORWARD_PG_CLUSTER) + " start " + dir.string() + " 2>&1");
    std::ifstream conninfo(dir / "conninfo");
    std::string line;
    if (!std::getline(conninfo, line)) std::cerr << "no PostgreSQL cluster: " << started << "\n";
    return line;
}

inline void StopCluster(const std::filesystem::path& dir) {
    Capture(std::string(METEORWARD_PG_CLUSTER) + " stop " + dir.string() + " 2>&1");
}
#endif

// The last core this process may run on.
inline int LastCpu() {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(0, sizeof set, &set);
    int last = 0;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) last = c;
    return last;
}

}  // namespace bench
