// An engine fixture for tests that play game scenes against a data folder of their own: quiet log,
// English locale, a fresh temporary folder per test, the replay session back to idle afterwards.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/device/Device.h"
#include "engine/device/Storage.h"
#include "game/replay/ReplaySession.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

namespace mw::test {

class GameDataFixture : public EngineFixture {
protected:
    explicit GameDataFixture(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        EngineFixture::SetUp();
        Log::SetQuiet(true);
        dir = TestFolder(prefix_);
        std::filesystem::remove_all(dir);
        Storage::SetDataDir(dir.string());
        Device::SetPreferredLocales({"en_US"});
    }
    void TearDown() override {
        ReplaySession::Reset();
        ReplaySession::finisher = nullptr;
        ReplaySession::endMarker = nullptr;
        EngineFixture::TearDown();
        Log::SetQuiet(false);
        Storage::SetDataDir("");
        Device::SetPreferredLocales({});
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;

private:
    std::string prefix_;
};

}  // namespace mw::test
