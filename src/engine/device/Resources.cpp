// Text resources of the game (the localisation table) read by name from the assets folder.
#include "engine/device/Resources.h"

#include "engine/Log.h"
#include "engine/LogText.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#ifndef METEORWARD_ASSET_DIR
#define METEORWARD_ASSET_DIR "assets"
#endif

namespace mw {

namespace fs = std::filesystem;

namespace {

// Empty means no run-time folder is set and the search order applies.
std::string g_assetDir;

// Follows the link Linux keeps to the running program. On failure the result is empty, and
// SearchFolders leaves out both folders derived from it.
std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// A leading slash must be refused because joining an absolute path to a folder drops the folder.
// The loop refuses "." and ".." parts; a trailing slash, as in "text/", shows up as an empty last
// part.
bool SafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos)
        return false;
    for (const fs::path& part : fs::path(name))
        if (part == "." || part == ".." || part.empty()) return false;
    return true;
}

}  // namespace

void Resources::SetAssetDir(std::string dir) { g_assetDir = std::move(dir); }

std::vector<std::string> Resources::SearchFolders() {
    // A set folder is the only one searched; a resource missing there is not looked for elsewhere.
    if (!g_assetDir.empty()) return {g_assetDir};
    std::vector<std::string> folders;
    std::string exeDir = ExecutableFolder();
    if (!exeDir.empty()) {
        // For a program at /opt/bin/game the executable's folder is /opt/bin, its parent /opt, and
        // this entry /opt/share/meteorward.
        folders.push_back((fs::path(exeDir).parent_path() / "share" / "meteorward").string());
        folders.push_back((fs::path(exeDir) / "assets").string());
    }
    // Added without a condition, so the list is never empty and AssetDir can take its last entry.
    folders.push_back(METEORWARD_ASSET_DIR);
    return folders;
}

std::string Resources::AssetDir() {
    if (!g_assetDir.empty()) return g_assetDir;
    std::vector<std::string> folders = SearchFolders();
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(folder) / "Localization.csv", ec)) return folder;
    }
    return folders.back();
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    if (!SafeName(name)) {
        Log::Warn("Resources: refused unsafe resource name \"" + LogEscaped(name) + "\"");
        return std::nullopt;
    }
    std::vector<std::string> folders = SearchFolders();
    for (const std::string& folder : folders) {
        // The folder is the outer loop, so "Localization.csv" in an earlier folder wins over an
        // exact "Localization" in a later one.
        for (const char* extension : {"", ".csv", ".txt"}) {
            fs::path path = fs::path(folder) / (std::string(name) + extension);
            std::error_code ec;
            if (!fs::is_regular_file(path, ec)) continue;
            auto size = fs::file_size(path, ec);
            // A file that is found but unusable ends the search, so a copy in a later folder does
            // not silently take its place.
            if (ec || size > kMaxBytes) {
                Log::Warn("Resources: cannot use \"" + path.string() + "\" (too large or unreadable)");
                return std::nullopt;
            }
            std::ifstream in(path, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (in.bad()) {
                Log::Warn("Resources: cannot read \"" + path.string() + "\"");
                return std::nullopt;
            }
            return text;
        }
    }
    std::string searched;
    for (const std::string& folder : folders) searched += (searched.empty() ? "" : ", ") + folder;
    Log::Warn("Resources: missing resource \"" + LogEscaped(name) + "\" (searched " + searched +
               ")");
    return std::nullopt;
}

}  // namespace mw
