// A throw-away sprite folder for render tests: a manifest written by the test, and the catalogue
// pointed at it for the test's lifetime.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/SpriteCatalog.h"

namespace mw::test {

class SpriteFolder {
public:
    explicit SpriteFolder(const std::string& manifest, bool writeManifest = true) : previous_(SpriteCatalog::folder()) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("mw-sprites-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        if (writeManifest) std::ofstream(path_ / "manifest.txt") << manifest;
        SpriteCatalog::SetFolder(path_.string());
    }
    ~SpriteFolder() {
        SpriteCatalog::SetFolder(previous_);
        std::filesystem::remove_all(path_);
    }
    // Only the header of a PNG: all the catalogue reads when a sprite is not in the manifest.
    void PngHeader(const std::string& file, int w, int h) const {
        unsigned char b[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
        for (int i = 0; i < 4; ++i) {
            b[16 + i] = static_cast<unsigned char>(w >> (24 - 8 * i));
            b[20 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
        }
        std::ofstream(path_ / file, std::ios::binary).write(reinterpret_cast<const char*>(b), sizeof b);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::string previous_;
    std::filesystem::path path_;
};

}  // namespace mw::test
