// The server's settings file: where it listens and which store it uses.
#include "board/Config.h"

#include "board/Daily.h"
#include "engine/KeyValueLines.h"
#include "shared/PlayerName.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace board {

namespace {

// Nullopt means only that the file could not be opened; an empty file gives an empty string.
// Binary mode keeps the bytes as they are on disk.
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The whole text must be one number within low to high, both included. "80x" stops before the end,
// " 80" and "+80" do not parse, and a number too big for an int sets ec. On failure `out` keeps
// its old value.
bool ReadInt(const std::string& text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

// "scheme://host[:port]" as a browser writes an Origin header: lower-case, no path, no slash at
// the end. A "*" is not taken: the boards answer only the origins named.
bool IsOrigin(std::string_view origin) {
    size_t rest = origin.starts_with("https://") ? 8 : origin.starts_with("http://") ? 7 : 0;
    if (rest == 0 || rest == origin.size()) return false;
    for (char c : origin.substr(rest)) {
        // Brackets and colons let through an IPv6 host and a port. A slash or an upper-case letter
        // fails here, since an origin must match what a browser sends exactly.
        bool fine = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                    c == ':' || c == '[' || c == ']';
        if (!fine) return false;
    }
    return true;
}

// Origins separated by commas or blanks.
bool ReadOrigins(const std::string& text, std::vector<std::string>& out) {
    out.clear();
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find_first_of(", \t", at);
        if (end == std::string::npos) end = text.size();
        std::string_view one(text.data() + at, end - at);
        // Two separators in a row, as in "a, b", leave an empty piece between them, which is
        // skipped.
        if (!one.empty()) {
            if (!IsOrigin(one)) return false;
            out.emplace_back(one);
        }
        at = end + 1;
    }
    // A cors_origins line that names no origin is a bad value; to allow none, the key is left out.
    return !out.empty();
}

}  // namespace

// Works on the text alone and opens no files, so paths come out as written; LoadConfig resolves
// them. Keys that are missing keep the defaults of Config, and when a key is repeated the later
// line wins. Checks that involve more than one key wait until all lines are read, so the order of
// lines does not matter.
std::optional<Config> ParseConfig(const std::string& text, std::string& error) {
    Config config;
    bool failed = false;
    mw::ForEachKeyValueLine(text, [&](const mw::KeyValueLine& line) {
        // The callback has no way to stop the walk over the lines, so after the first error the
        // remaining lines are passed over and `error` keeps that first message.
        if (failed) return;
        auto where = "line " + std::to_string(line.number) + ": ";
        if (!line.hasEquals) {
            error = where + "expected key = value, not " + mw::QuoteForLog(line.key);
            failed = true;
            return;
        }
        std::string key(line.key), value(line.value);
        bool ok = true;
        if (key == "listen") config.listen = value;
        else if (key == "port") ok = ReadInt(value, 0, 65535, config.port);
        else if (key == "base") config.base = value;
        else if (key == "public_url") config.publicUrl = value;
        else if (key == "store") {
            // The value is stored even when it is bad. That does no harm, because a false `ok`
            // makes the whole config be dropped. The other yes/no style keys below work the same
            // way.
            ok = value == "sqlite" || value == "postgresql";
            config.store = value;
        } else if (key == "sqlite_path") config.sqlitePath = value;
        else if (key == "sqlite_sync") {
            ok = value == "full" || value == "normal";
            config.sqliteSync = value == "full";
        } else if (key == "postgres") config.postgres = value;
        else if (key == "threads") ok = ReadInt(value, 1, 256, config.threads);
        else if (key == "max_rows")
            ok = ReadInt(value, 1, static_cast<int>(mw::names::kMaxRankingRows), config.maxRows);
        else if (key == "per_address_connections")
            ok = ReadInt(value, 0, 100000, config.perAddressConnections);
        else if (key == "tls_cert") config.tlsCert = value;
        else if (key == "tls_key") config.tlsKey = value;
        else if (key == "verified") {
            ok = value == "yes" || value == "no";
            config.verified = value == "yes";
        } else if (key == "verify_workers") ok = ReadInt(value, 1, 256, config.verifyWorkers);
        else if (key == "verify_queue") ok = ReadInt(value, 0, 100000, config.verifyQueue);
        else if (key == "verifier") config.verifier = value;
        else if (key == "clock") {
            config.clockStart = daily::ParseUtcTime(value);
            // An empty clockStart means the system's clock, so a time that does not parse has to
            // be an error here; otherwise a typing mistake would quietly start the server on the
            // real time.
            ok = config.clockStart.has_value();
        } else if (key == "verify_lease") ok = ReadInt(value, 1, 3600, config.verifyLeaseSeconds);
        else if (key == "web_root") config.webRoot = value;
        else if (key == "online_ini") config.onlineIni = value;
        else if (key == "cors_origins") ok = ReadOrigins(value, config.corsOrigins);
        else {
            error = where + "unknown key " + mw::QuoteForLog(key);
            failed = true;
            return;
        }
        if (!ok) {
            // The connection string may hold a password: it is never shown.
            error = where + "bad value for " + key +
                    (key == "postgres" ? std::string() : ": " + mw::QuoteForLog(value));
            failed = true;
        }
    });
    if (failed) return std::nullopt;
    // The size is tested first because front() and back() may not be called on an empty string. A
    // lone "/" passes, as it both starts and ends with one.
    if (config.base.size() < 1 || config.base.front() != '/' || config.base.back() != '/') {
        error = "base must start and end with \"/\", not " + mw::QuoteForLog(config.base);
        return std::nullopt;
    }
    if (config.store == "postgresql" && config.postgres.empty()) {
        error = "store postgresql needs a postgres connection string";
        return std::nullopt;
    }
    // True when exactly one of the two is set. LoadConfig relies on this: it looks at tlsCert
    // alone to decide whether to read both files.
    if (config.tlsCert.empty() != config.tlsKey.empty()) {
        error = "tls_cert and tls_key go together";
        return std::nullopt;
    }
    if (!config.webRoot.empty() && config.base == "/") {
        error = "web_root needs a base other than \"/\" (the page and the boards share the paths)";
        return std::nullopt;
    }
    return config;
}

// Parses the text first, then does what needs the disk: paths are made relative to the settings
// file's folder, web_root is checked and the PEM files are read. Each error after opening is
// prefixed with the file's path.
std::optional<Config> LoadConfig(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::optional<Config> config = ParseConfig(text.str(), error);
    if (!config) {
        error = path + ": " + error;
        return std::nullopt;
    }
    // With the settings in "/etc/lb/server.ini", "board.sqlite3" becomes "/etc/lb/board.sqlite3",
    // while an absolute path is left alone. This way the server's working directory does not
    // decide which files are used.
    auto beside = [&](const std::string& file) {
        std::filesystem::path p(file);
        return p.is_relative() ? (std::filesystem::path(path).parent_path() / p).string() : file;
    };
    config->sqlitePath = beside(config->sqlitePath);
    // Empty means the key is not set and must stay empty: `beside` would turn it into the settings
    // folder's own path, which would then look like a set value.
    if (!config->onlineIni.empty()) config->onlineIni = beside(config->onlineIni);
    if (!config->webRoot.empty()) {
        config->webRoot = beside(config->webRoot);
        std::error_code ec;
        // The form with an error code does not throw; a missing or unreachable folder simply gives
        // false and ends in the message below.
        if (!std::filesystem::is_directory(config->webRoot, ec)) {
            error = path + ": web_root " + mw::QuoteForLog(config->webRoot) + " is not a folder";
            return std::nullopt;
        }
    }
    if (!config->tlsCert.empty()) {
        // Only the contents are taken from the resolved paths; tlsCert and tlsKey themselves stay
        // as written in the settings.
        std::optional<std::string> cert = ReadWhole(beside(config->tlsCert));
        std::optional<std::string> key = ReadWhole(beside(config->tlsKey));
        if (!cert || !key) {
            // If neither file can be read, the certificate is the one named.
            error = path + ": cannot read " + (cert ? "tls_key " + config->tlsKey
                                                    : "tls_cert " + config->tlsCert);
            return std::nullopt;
        }
        config->tlsCertPem = std::move(*cert);
        config->tlsKeyPem = std::move(*key);
    }
    return config;
}

}  // namespace board
