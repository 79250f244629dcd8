// Reads one of the files written by the standard serializer that the tests keep as fixtures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace mw::test {

inline std::vector<uint8_t> ReadNrbfFixture(const std::string& name) {
    std::ifstream f(std::string(METEORWARD_TEST_FIXTURES) + "/nrbf/" + name, std::ios::binary);
    EXPECT_TRUE(f.good()) << name;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace mw::test
