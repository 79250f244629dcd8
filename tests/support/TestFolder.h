// A scratch folder name for the running test: one flat folder per test and process, even for a
// parameterised test (whose name holds a "/"), so removing it leaves nothing behind.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace mw::test {

inline std::filesystem::path TestFolder(const std::string& prefix) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (c == '/') c = '-';
    return std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" + name);
}

}  // namespace mw::test
