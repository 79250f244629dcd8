// Reading a save file that may be missing or damaged, recovering it from its backup, and writing
// it so that neither a damaged file nor the last good one is ever lost.
#pragma once

#include "engine/serial/DecodeResult.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mw {

class SaveFile {
public:
    enum class State { Missing, Read, Unreadable };

    // Reads the whole file from the data folder.
    static State Read(std::string_view name, std::vector<uint8_t>& out);

    // Where a file's previous good version is kept: its name plus ".bak" ("savedata.ren.bak").
    static std::string BackupOf(std::string_view name);

    // What Load found.
    enum class Source {
        Missing,   // no file: a first launch
        File,      // the file read cleanly
        Backup,    // the file was damaged (kept as ".bad"), its backup read cleanly and replaced it
        Defaults,  // the file and its backup were damaged: the file was kept as ".bad"; start afresh
        Unsaved,   // the damaged file could not be kept under another name: it is left as it is,
                   // never written over; the game runs on the backup's values or the defaults,
                   // without saving this file
    };

    // Reads and decodes a file. A damaged file is kept under a free name (".bad", ".bad.1", ...),
    // never overwritten; then its backup is tried. `out` is set for File, Backup and Unsaved (when
    // the backup read) and left as it is otherwise. Every outcome but File and Missing logs a line.
    template <typename T, typename Decode>
    static Source Load(std::string_view name, Decode&& decode, T& out) {
        std::vector<uint8_t> bytes;
        const State state = Read(name, bytes);
        if (state == State::Missing) return Source::Missing;
        std::string why = "unreadable";
        if (state == State::Read) {
            auto decoded = decode(std::span<const uint8_t>(bytes));
            if (decoded) {
                out = std::move(decoded).value();
                return Source::File;
            }
            why = decoded.reason();
        }
        std::vector<uint8_t> backupBytes;
        bool backupGood = false;
        if (Read(BackupOf(name), backupBytes) == State::Read) {
            auto decoded = decode(std::span<const uint8_t>(backupBytes));
            if (decoded) {
                out = std::move(decoded).value();
                backupGood = true;
            }
        }
        return Recover(name, why, backupGood ? &backupBytes : nullptr);
    }

    // Writes the whole file, keeping the one it replaces as the backup. Refused (with a log line)
    // for a file whose damaged copy could not be kept, while the data folder takes no writes, or
    // while a replay is watched.
    static bool Write(std::string_view name, std::span<const uint8_t> bytes);

    // What the player should be told about saving, or empty: saves are off (another copy of the
    // game, no usable data folder, a damaged file that could not be kept) or the last one failed.
    // The text names the data folder.
    static std::string Notice();

    // A damaged file kept aside and replaced by its backup or by defaults: told to the player
    // once. `reason` is the English line for the log, `key` the localised headline, `kept` the
    // full path of the damaged copy.
    struct Recovery {
        std::string reason;
        std::string key;
        std::string kept;
    };
    // The oldest recovery not told yet, taken; nothing when all were told.
    static std::optional<Recovery> TakeRecovery();

    // Forgets the files refused for this run, the last failure and the recoveries not told (a
    // new data folder, tests).
    static void Reset();

private:
    static Source Recover(std::string_view name, const std::string& why, const std::vector<uint8_t>* backup);
};

}  // namespace mw
