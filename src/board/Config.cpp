// The server's settings file: where it listens and which store it uses.
#include "board/Config.h"
#include "engine/TextTrim.h"
#include "shared/PlayerName.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace board {

namespace {

using mw::TrimBlanks;

bool ReadInt(const std::string& text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

}  // namespace

std::optional<Config> ParseConfig(const std::string& text, std::string& error) {
    Config config;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::string trimmed(TrimBlanks(line));
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';') continue;
        size_t equals = trimmed.find('=');
        auto where = "line " + std::to_string(number) + ": ";
        if (equals == std::string::npos) {
            error = where + "expected key = value";
            return std::nullopt;
        }
        std::string key(TrimBlanks(std::string_view(trimmed).substr(0, equals)));
        std::string value(TrimBlanks(std::string_view(trimmed).substr(equals + 1)));
        bool ok = true;
        if (key == "listen") config.listen = value;
        else if (key == "port") ok = ReadInt(value, 0, 65535, config.port);
        else if (key == "base") config.base = value;
        else if (key == "public_url") config.publicUrl = value;
        else if (key == "store") config.store = value;
        else if (key == "sqlite_path") config.sqlitePath = value;
        else if (key == "sqlite_sync") {
            ok = value == "full" || value == "normal";
            config.sqliteSync = value == "full";
        } else if (key == "postgres") config.postgres = value;
        else if (key == "threads") ok = ReadInt(value, 2, 1024, config.threads);
        else if (key == "max_rows") ok = ReadInt(value, 1, static_cast<int>(mw::names::kMaxRankingRows), config.maxRows);
        else {
            error = where + "unknown key \"" + key + "\"";
            return std::nullopt;
        }
        if (!ok) {
            error = where + "bad value for " + key;
            return std::nullopt;
        }
    }
    if (config.base.size() < 1 || config.base.front() != '/' || config.base.back() != '/') {
        error = "base must start and end with \"/\"";
        return std::nullopt;
    }
    if (config.store != "sqlite" && config.store != "postgresql") {
        error = "store must be sqlite or postgresql";
        return std::nullopt;
    }
    if (config.store == "postgresql" && config.postgres.empty()) {
        error = "store postgresql needs a postgres connection string";
        return std::nullopt;
    }
    return config;
}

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
    std::filesystem::path sqlite(config->sqlitePath);
    if (sqlite.is_relative())
        config->sqlitePath = (std::filesystem::path(path).parent_path() / sqlite).string();
    return config;
}

}  // namespace board
