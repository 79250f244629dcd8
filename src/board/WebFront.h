// What a board server adds for the web build: the page's own files served from a folder beside
// the boards (one origin for the game and its rankings), and the CORS answers that let a page on
// another, listed origin read the boards.
#pragma once

#include "board/Config.h"
#include "board/HttpLayer.h"

#include <optional>
#include <string>
#include <vector>

namespace board {

class WebFront {
public:
    explicit WebFront(const Config& config);

    // True when `target` is one of the page's files rather than a board request.
    bool ServesFile(std::string_view target) const;
    // A static file of web_root: GET and HEAD only; 404 for anything outside the folder (a dot
    // segment, an escaped slash, a symlink leading out), for a folder without index.html, and
    // for hidden files.
    Answer File(const HttpCall& call) const;

    // A board request's answers carry the CORS headers when its Origin is listed; every answer
    // says it varies by Origin once any is listed.
    Respond WithCors(const HttpCall& call, Respond respond) const;
    // The answer to a CORS preflight from a listed origin; nullopt for anything else (which is
    // then refused as any other method would be).
    std::optional<Answer> Preflight(const HttpCall& call) const;

    // The content type served for a file name.
    static std::string ContentType(std::string_view name);
    // A name carrying its content's hash (NAME.HASH.EXT, 16 or more hex digits) never changes, so
    // it may be cached for a year; every other file is checked again on each use.
    static bool Versioned(std::string_view name);

private:
    bool Allowed(std::string_view origin) const;

    std::string root_;        // canonical, empty: no files served
    std::string onlineIni_;   // served as /online.ini when set
    std::string base_;
    std::vector<std::string> origins_;
};

}  // namespace board
