// A hash of every file of a folder and its subfolders, by path relative to the folder: two looks
// at a folder compare equal when no file was added, removed or changed.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

namespace mw::test {

inline std::map<std::string, size_t> FolderHashes(const std::filesystem::path& dir) {
    std::map<std::string, size_t> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream f(e.path(), std::ios::binary);
        files[std::filesystem::relative(e.path(), dir).string()] =
            std::hash<std::string>{}(std::string(std::istreambuf_iterator<char>(f), {}));
    }
    return files;
}

}  // namespace mw::test
