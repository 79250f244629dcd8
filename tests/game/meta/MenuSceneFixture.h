// The menu scene as the app builds it, on a fresh headless runtime with an empty data folder.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/device/Device.h"
#include "engine/device/Storage.h"
#include "game/localisation/CSVLoader.h"
#include "game/localisation/LocalizationSystem.h"
#include "game/meta/MainMenu.h"
#include "scenes/Scenes.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

namespace mw::test {

class MenuSceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir = TestFolder("mw-menu-");
        std::filesystem::remove_all(dir);
        Storage::SetDataDir(dir.string());
        Device::SetPreferredLocales({"en_US"});
        Device::SetInternetOverride(false);
        CSVLoader::SetTextSource({});
        LocalizationSystem::Reset();
        RegisterScenes();
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Storage::SetDataDir("");
        Device::SetPreferredLocales({});
        Device::SetInternetOverride(std::nullopt);
        LocalizationSystem::Reset();
        std::filesystem::remove_all(dir);
    }

    // Builds the menu scene and runs its first frame (files loaded, first-frame steps done).
    MainMenu& OpenMenu() {
        SceneManager::LoadNow(0);
        Frames(1);
        EXPECT_NE(MainMenu::instance, nullptr);
        return *MainMenu::instance;
    }

    int Sounds(const std::string& clip) const { return backend.recorder.Count(clip); }

    // A finger on the middle of the live object of that name, and off again, as a player taps.
    void Press(const char* name) {
        Object* o = Scene::Live().Find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vec2 c = o->Get<RectTransform>()->worldRect().center();
        backend.Down(7, c.x, c.y);
        Frames(1);
        backend.Up(7, c.x, c.y);
        Frames(1);
    }

    std::filesystem::path dir;
};

}  // namespace mw::test
