// The menu scene with the world ranking pop-up, online settings pointing at a test server, and
// helpers that run frames until something has happened (bounded by wall-clock time).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Object.h"
#include "engine/net/HttpRequest.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/MainMenu.h"
#include "game/meta/MenuSceneFixture.h"
#include "game/online/O_Ranker.h"
#include "game/online/OnlineLeaderboard.h"
#include "game/online/OnlineSettings.h"

namespace mw::test {

inline const std::string kWriteCode = "Abcdefghij-_klmnopqrstuvwxyz0123456789ABCDEF";
inline const std::string kReadCode = "0123456789abcdef01234567";

class OnlineFixture : public MenuSceneFixture {
protected:
    void SetUp() override {
        MenuSceneFixture::SetUp();
        Device::SetInternetOverride(true);
    }
    void TearDown() override {
        MenuSceneFixture::TearDown();
        OnlineSettings::Current().reset();
        // Requests dropped by a test finish on their own; none may outlive it.
        WaitWall([] { return HttpRequest::RunningWorkers() == 0; }, 10);
    }

    // Settings for a server at `base` with the same codes for both boards (a fake server), or
    // the ones a real server printed.
    static void UseSettings(const std::string& text) {
        std::string why;
        OnlineSettings::Current() = OnlineSettings::Parse(text, why);
        ASSERT_TRUE(OnlineSettings::Current()) << why;
    }
    static void UseFakeServer(int port, const std::string& id = "Pilot", const std::string& timeout = "5") {
        UseSettings("timeout = " + timeout + "\nurl = http://127.0.0.1:" + std::to_string(port) + "/lb/\nprivate_code = " +
                    kWriteCode + "\npublic_code = " + kReadCode + "\nprivate_code_speed = " +
                    kWriteCode + "\npublic_code_speed = " + kReadCode + "\nid = " + id + "\n");
    }

    // Polls `done` each millisecond of wall time, up to `seconds`.
    static bool WaitWall(const std::function<bool()>& done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs frames until `done`, up to `seconds` of wall time.
    bool FramesUntil(const std::function<bool()>& done, double seconds = 10) {
        return WaitWall([&] {
            runtime->Frame();
            return done();
        }, seconds);
    }

    // The menu, then the world ranking button; true once the pop-up is open.
    bool OpenRankings(const std::function<void(MainMenu&)>& progress = {}) {
        MainMenu& m = OpenMenu();
        if (progress) progress(m);
        m.CloseTutorialMessage();
        return PressWorldRanking();
    }
    // The world ranking button of the menu already open.
    bool PressWorldRanking() {
        MainMenu& m = *MainMenu::instance;
        m.ErrorMessageOff();
        m.OpenOnlineLeaderBoardMainPanel();
        FramesUntil([&] {
            return m.scene.onlineLeaderBoardPanel->activeSelf() || m.scene.errorMessagePanel->activeSelf();
        });
        return m.scene.onlineLeaderBoardPanel->activeSelf();
    }

    static OnlineLeaderboard& Board() { return *OnlineLeaderboard::instance; }
    static std::vector<Ranker*>& Rows(bool speed) {
        return speed ? O_Ranker::instance->pooledObjects_speed : O_Ranker::instance->pooledObjects;
    }
    static int ActiveRows(bool speed) {
        int n = 0;
        for (Ranker* r : Rows(speed)) n += r->object().activeSelf() ? 1 : 0;
        return n;
    }
    static Ranker& Row(bool speed, int i) { return *Rows(speed)[static_cast<size_t>(i)]; }
};

}  // namespace mw::test
