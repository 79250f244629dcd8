// The server's settings file: where it listens and which store it uses. Codes are not kept here;
// they live with their boards in the store.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace board {

struct Config {
    std::string listen = "127.0.0.1";
    int port = 8080;              // 0 picks a free port
    std::string base = "/lb/";    // path prefix of every request, "/" at both ends
    std::string publicUrl;        // the address clients use; empty: http://listen:port/base
    std::string store = "sqlite"; // "sqlite" or "postgresql"
    std::string sqlitePath = "board.sqlite3";  // relative to the settings file
    bool sqliteSync = false;      // sqlite_sync = normal (default) or full
    std::string postgres;         // libpq connection string; may hold a password, never logged
    int threads = 4;              // event loops; each serves any number of connections
    int maxRows = 1000;           // lines per ranking answer
    int perAddressConnections = 32;  // open at once from one client address; 0: no cap
    std::string tlsCert, tlsKey;  // PEM files, relative to the settings file; both set: https
    std::string tlsCertPem, tlsKeyPem;  // their contents, read by LoadConfig
    bool verified = false;        // boards take replays, never a claimed score
    int verifyWorkers = 2;        // replays played at once
    int verifyQueue = 32;         // replays waiting beyond those before 429
    std::string verifier;         // the checker; empty: meteorward-verify beside the server
    // clock = YYYY-MM-DDTHH:MM:SSZ: the server's clock starts at this UTC time and runs on from it
    // (rehearsing a day's change, tests); unset: the system's clock. Decides the daily boards' day.
    std::optional<int64_t> clockStart;
    // On PostgreSQL: how long a process's hold on a replay it plays lasts without being renewed;
    // a process that dies mid-check leaves it to another once it runs out.
    int verifyLeaseSeconds = 10;
    // The web build's folder, served outside `base` (relative to the settings file; empty: none).
    std::string webRoot;
    // The game's settings served as /online.ini beside the page (relative to the settings file);
    // empty: web_root's own online.ini, if it has one.
    std::string onlineIni;
    // Pages on these origins (scheme://host[:port], exactly as a browser sends them) may read the
    // boards' answers from another origin.
    std::vector<std::string> corsOrigins;
};

// "key = value" lines; "#" or ";" at a line's start or after a blank start a comment. Returns nullopt and sets `error` on an
// unreadable file, an unknown key or a bad value.
std::optional<Config> LoadConfig(const std::string& path, std::string& error);
std::optional<Config> ParseConfig(const std::string& text, std::string& error);

}  // namespace board
