// This app's own settings, which the settings file's record does not have, kept in a companion
// text file beside it ("/settingsextra.txt"). The settings file stays the five-member record other
// readers of it expect; everything new goes here.
//
// Adding a setting: a member with its default below, and its line in Fields(). Nothing else reads
// or writes the file. See docs/save-format.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mw {

struct ExtraSettings {
    static constexpr std::string_view kFileName = "/settingsextra.txt";

    // The desktop settings: the control hint has been seen once; the camera shake is on.
    bool controlHintSeen = false;
    bool screenShake = true;
    // The display name the player set on the settings page; empty: none set, the deployment's
    // name (online.ini's id) is used. Written with "%XX" for bytes a settings line cannot hold.
    std::string playerName;

    // Every setting with its key in the file: the one list Encode and Decode walk.
    template <class Self, class Visit>
    static void Fields(Self& s, Visit&& visit) {
        visit("controlHintSeen", s.controlHintSeen);
        visit("screenShake", s.screenShake);
        visit("playerName", s.playerName);
    }

    // "key=value" lines; keys this version does not know are kept and written back as they were.
    static std::string Encode(const ExtraSettings& s);
    // Tolerant, never fails: a line that is not "key=value" or a value that does not read keeps
    // that setting's default; one log line says how many lines were not read and shows the first.
    // Comments as in every settings file of ours: "#" or ";" at a line's start or after a blank.
    static ExtraSettings Decode(std::string_view text);

    // Lines of keys this version does not know, in file order: at most this many, of at most this
    // many bytes of keys and values together; more are dropped (a damaged or hostile file must not
    // cost memory or a large rewrite at every save).
    static constexpr size_t kMaxUnknownLines = 32;
    static constexpr size_t kMaxUnknownBytes = 4096;
    std::vector<std::pair<std::string, std::string>> unknown;

    bool operator==(const ExtraSettings&) const = default;
};

}  // namespace mw
