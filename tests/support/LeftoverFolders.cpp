// At the end of the test program no scratch folder of this process is left in the temporary
// folder: each fixture removes its own (see TestFolder.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace mw::test {
namespace {

// Folders named for this process's id, as the fixtures name them ("mw-menu-PID-Test").
std::set<std::filesystem::path> Ours() {
    const std::string mark = "-" + std::to_string(::getpid()) + "-";
    std::set<std::filesystem::path> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("mw", 0) == 0 && name.find(mark) != std::string::npos) found.insert(entry.path());
    }
    return found;
}

class NoLeftoverFolders : public ::testing::Environment {
public:
    // An earlier process with the same id may have left some: only new ones count.
    void SetUp() override { before_ = Ours(); }
    void TearDown() override {
        for (const auto& path : Ours())
            if (!before_.count(path)) ADD_FAILURE() << "a test left " << path;
    }

private:
    std::set<std::filesystem::path> before_;
};

[[maybe_unused]] ::testing::Environment* const kCheck = ::testing::AddGlobalTestEnvironment(new NoLeftoverFolders);

}  // namespace
}  // namespace mw::test
