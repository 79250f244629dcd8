// A fresh runtime and empty data folder per test, with a menu store (and its two volume sliders)
// for the save managers to load into.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/device/Device.h"
#include "engine/device/Storage.h"
#include "engine/ui/Slider.h"
#include "game/meta/MainMenu.h"
#include "support/EngineFixture.h"

namespace mw::test {

using Bytes = std::vector<uint8_t>;

class SaveFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("mw-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        Storage::SetDataDir(dir.string());
        Device::SetPreferredLocales({"en_US"});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Storage::SetDataDir("");
        Device::SetPreferredLocales({});
        std::filesystem::remove_all(dir);
    }

    // The menu store as the menu scene makes it: created before the save managers.
    MainMenu& MakeMenu() {
        Object& obj = CreateObject("MainMenu");
        MainMenu& menu = obj.Add<MainMenu>();
        menu.bgmSlider = &CreateObject("BgmSlider", &obj).Add<Slider>();
        menu.sfxSlider = &CreateObject("SfxSlider", &obj).Add<Slider>();
        return menu;
    }

    Bytes FileBytes(const std::string& name) const {
        std::ifstream f(dir / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    void PutFile(const std::string& name, const Bytes& bytes) const {
        std::filesystem::create_directories(dir);
        std::ofstream f(dir / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes Fixture(const std::string& name) {
        std::ifstream f(std::string(METEORWARD_TEST_FIXTURES) + "/nrbf/" + name, std::ios::binary);
        EXPECT_TRUE(f.good()) << name;
        return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    std::filesystem::path dir;
};

}  // namespace mw::test
