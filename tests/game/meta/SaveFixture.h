// A fresh runtime and empty data folder per test, with a menu store (and its two volume sliders)
// for the save managers to load into.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
#include "support/TestFolder.h"

namespace mw::test {

using Bytes = std::vector<uint8_t>;

class SaveFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir = TestFolder("mw-save-");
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

    // The menu store, made before the save managers as in the menu scene.
    MainMenu& MakeMenu() { return CreateObject("MainMenu").Add<MainMenu>(); }
    // Its volume sliders, wired as the settings page wires them, plus `extra` on each move.
    void AddSliders(MainMenu& menu, std::function<void()> extra = {}) {
        menu.scene.bgmSlider = &CreateObject("BgmSlider").Add<Slider>();
        menu.scene.sfxSlider = &CreateObject("SfxSlider").Add<Slider>();
        // The listener holds the menu by reference and must not be called after it is gone;
        // `extra` is copied, and runs after the menu's own handler.
        menu.scene.bgmSlider->onValueChanged.AddListener([&menu, extra](float) {
            menu.BgmSettings();
            if (extra) extra();
        });
        menu.scene.sfxSlider->onValueChanged.AddListener([&menu, extra](float) {
            menu.SfxSettings();
            if (extra) extra();
        });
    }

    // A missing file reads as an empty vector, just like an empty one, so use Exists to tell them
    // apart.
    Bytes FileBytes(const std::string& name) const {
        std::ifstream f(dir / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    void PutFile(const std::string& name, const Bytes& bytes) const {
        std::filesystem::create_directories(dir);
        // Opening for output truncates, so an earlier file of this name is replaced whole.
        std::ofstream f(dir / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes Fixture(const std::string& name) {
        std::ifstream f(std::string(METEORWARD_TEST_FIXTURES) + "/nrbf/" + name, std::ios::binary);
        EXPECT_TRUE(f.good()) << name;
        return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    void EmptyFolder() const {
        std::filesystem::create_directories(dir);
        // The folder itself stays; it is created first because directory_iterator throws on a
        // missing path.
        for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry.path());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }

    std::filesystem::path dir;
};

}  // namespace mw::test
