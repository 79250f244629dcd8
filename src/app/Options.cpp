/*
 * Turns the argument list into an Options value, or into one error message, and builds the help
 * text. ParseOptions goes through the arguments once, left to right, and returns at the first one
 * it cannot take; the options set before that stay in the result, so a caller has to look at the
 * error before using them. Nothing is acted on here: --help and --version just set flags, and a
 * wrong argument after them is still an error. An option given twice keeps its last value.
 */
#include "app/Options.h"

#include "game/modes/GameModes.h"

#include <charconv>
#include <cmath>

namespace mw {

namespace {
// The whole string has to be the number: from_chars skips no leading spaces and takes no plus
// sign, and it stops at the first character that does not fit.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // For "12x" the parse succeeds but p stops at the x, short of the end, so it is refused; a
    // number too large for T comes back as an error in ec.
    return ec == std::errc{} && p == s.data() + s.size();
}
}  // namespace

std::string UsageText() {
    std::string scenes = "0 menu";
    // The modes come from the game's own table, so the help follows it when a mode is added or
    // renumbered.
    for (const GameModeEntry& m : GameModes()) scenes += ", " + std::to_string(m.scene) + " " + std::string(m.word);
    scenes += ", " + std::to_string(kDemoSceneIndex) + " demo";
    return "usage: meteorward [options]\n"
           "  --headless          run without a window, as fast as possible\n"
           "  --seed N            seed of the random source (a repeatable game)\n"
           "  --scene N           scene to start in: " + scenes + "\n"
           "  --autoplay          a bot plays through the touch input\n"
           "  --bot-lets-go S     the bot lets go S seconds into each game, so the game ends\n"
           "  --bot-watches       in the menu, the bot watches the best verified game of the\n"
           "                      original world ranking to its results; the run ends there\n"
           "  --bot-daily         in the menu, the bot plays the daily challenge\n"
           "  --game-seconds S    stop after S seconds of game time\n"
           "  --data-dir DIR      folder of the save files\n"
           "  --online FILE       online settings (default: online.ini in the data folder)\n"
           "  --screenshot FILE   save the last frame as a PNG (window only)\n"
           "  --fast-forward S    window: play the first S game seconds at full speed, undrawn\n"
           "  --record FILE       write a replay of each game to FILE (the run's last one stays)\n"
           "  --replay FILE       play a replay: headless at full speed, or watch it in the window;\n"
           "                      the result line says replay=ok or the frame where it differed\n"
           "  --verbose           window: the whole log on the terminal, not only warnings\n"
           "  --version           print the version\n"
           "  --help              show this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--record --replay" records to a file
        // named "--replay". Moving i on keeps the loop from reading the value as an option; a
        // stays bound to the option, so later messages still name it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--bot-watches") o.botWatches = true;
        else if (a == "--bot-daily") o.botDaily = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.seed)) { r.error = "--seed takes a whole number, not '" + v + "'"; return r; }
            // Tells "--seed 0" from no seed at all, as the field is 0 in both cases.
            o.seedGiven = true;
        } else if (a == "--scene") {
            if (!value(v)) return r;
            // A negative number parses as an int, so it needs its own test.
            if (!ParseNumber(v, o.scene) || o.scene < 0) { r.error = "--scene takes a scene number, not '" + v + "'"; return r; }
        } else if (a == "--game-seconds" || a == "--fast-forward" || a == "--bot-lets-go") {
            if (!value(v)) return r;
            double s = 0;
            // from_chars reads "inf" and "nan" as doubles, hence the finite test. Zero passes, and
            // counts as given because the fields are optionals.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0) {
                r.error = a + " takes a number of seconds, not '" + v + "'";
                return r;
            }
            (a == "--game-seconds" ? o.gameSeconds : a == "--fast-forward" ? o.fastForward : o.botLetsGo) = s;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            if (o.dataDir.empty()) { r.error = "--data-dir needs a folder"; return r; }
        } else if (a == "--online") {
            if (!value(o.onlineSettings)) return r;
            if (o.onlineSettings.empty()) { r.error = "--online needs a file"; return r; }
        } else if (a == "--record" || a == "--replay") {
            std::string& file = a == "--record" ? o.record : o.replay;
            if (!value(file)) return r;
            if (file.empty()) { r.error = a + " needs a file name"; return r; }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
            if (o.screenshot.empty()) { r.error = "--screenshot needs a file name"; return r; }
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    // Tested after the loop, so the order of the two options does not matter.
    if (!o.record.empty() && !o.replay.empty()) r.error = "--record and --replay cannot be used together";
    return r;
}

}  // namespace mw
