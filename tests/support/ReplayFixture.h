// A data folder of its own for each replay test, and everything a deck touches put back after it.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/device/Storage.h"
#include "game/replay/ReplaySession.h"
#include "support/TestFolder.h"

namespace mw::test {

class ReplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        dir = TestFolder("mw-replay-");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Storage::SetDataDir(dir.string());
    }
    void TearDown() override {
        Runtime::ResetAll();
        ReplaySession::Reset();
        Storage::SetDataDir("");
        std::filesystem::remove_all(dir);
        Log::SetQuiet(false);
    }

    std::filesystem::path dir;
};

}  // namespace mw::test
