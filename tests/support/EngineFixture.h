// A fresh runtime on the headless backend for each test, with helpers to step frames.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "engine/headless/HeadlessBackend.h"

namespace mw::test {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::ResetAll();
        Wiring::strict = true;  // a scene missing a reference fails the test, naming it
        runtime = std::make_unique<Runtime>(backend);
    }
    void TearDown() override {
        Runtime::ResetAll();
        runtime.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame();
    }
    // Runs frames until at least `seconds` of scaled time have passed.
    void Seconds(double seconds) {
        double end = Time::time + seconds;
        while (Time::time + 1e-9 < end) runtime->Frame();
    }

    HeadlessBackend backend;
    std::unique_ptr<Runtime> runtime;
};

}  // namespace mw::test
