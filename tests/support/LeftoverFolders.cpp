// At the end of the test program no scratch folder of this process is left in the temporary
// folder: each fixture removes its own (see TestFolder.h).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace mw::test {
namespace {

class NoLeftoverFolders : public ::testing::Environment {
public:
    void TearDown() override {
        const std::string mark = "-" + std::to_string(::getpid()) + "-";
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("mw", 0) == 0 && name.find(mark) != std::string::npos)
                ADD_FAILURE() << "a test left " << entry.path();
        }
    }
};

[[maybe_unused]] ::testing::Environment* const kCheck = ::testing::AddGlobalTestEnvironment(new NoLeftoverFolders);

}  // namespace
}  // namespace mw::test
