// The text of a fenced block in one of the project's documents, so a test can check that an
// example works exactly as printed.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace mw::test {

// The lines between the first fence ("```", indented or not) after the first line holding
// `marker` in the file at `relativePath` under the source tree, and the next fence; empty when
// there is none.
inline std::string FencedBlockAfter(const std::string& relativePath, const std::string& marker) {
    std::ifstream in(std::string(METEORWARD_SOURCE_ROOT) + "/" + relativePath);
    std::string line, block;
    bool seen = false, inside = false;
    auto isFence = [](const std::string& l) {
        size_t at = l.find_first_not_of(' ');
        return at != std::string::npos && l.compare(at, 3, "```") == 0;
    };
    while (std::getline(in, line)) {
        if (!seen) {
            seen = line.find(marker) != std::string::npos;
            continue;
        }
        if (isFence(line)) {
            if (inside) return block;
            inside = true;
            continue;
        }
        if (inside) block += line + "\n";
    }
    return {};
}

}  // namespace mw::test
