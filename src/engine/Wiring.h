// Scene references a builder must fill, checked once when the scene is built.
//
// A controller lists its required references in one function (`CheckSceneReferences`), next to
// where they are declared; its builder calls it as the last step of the build. A missing one:
// - strict (tests and debug builds): `WiringError` at once, naming every missing reference;
// - otherwise (release): one log line naming them, and each gets a hidden stand-in (an inactive
//   object, with the component it should have had), so the game goes on and the code that uses
//   the reference needs no null check.
// Optional references are not listed; they say "optional" where they are declared and are
// checked where they are used.
//
// Contract: the check runs once, at the end of a scene's build, on the main thread; the stand-ins
// it makes belong to the scene like any object and go with it. After it, a listed reference is
// never null for the life of the scene.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace mw {

class WiringError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Wiring {
public:
    static constexpr bool kStrictByDefault =
#ifdef NDEBUG
        false;
#else
        true;
#endif
    // Tests set it (the test fixture does); the app keeps the build's default.
    static inline bool strict = kStrictByDefault;

    enum class OnMissing { Fail, StandIn };
    static OnMissing Default() { return strict ? OnMissing::Fail : OnMissing::StandIn; }

    // `onMissing` other than the default is for test scenes that leave a part out on purpose.
    explicit Wiring(std::string owner, OnMissing onMissing = Default())
        : owner_(std::move(owner)), onMissing_(onMissing) {}
    Wiring(const Wiring&) = delete;
    Wiring& operator=(const Wiring&) = delete;

    template <class T>
    Wiring& Require(const char* name, T*& ref) {
        if (!ref) Missing(name, ref);
        return *this;
    }
    template <class T, size_t N>
    Wiring& Require(const char* name, std::array<T*, N>& refs) {
        for (size_t i = 0; i < N; ++i)
            if (!refs[i]) Missing(std::string(name) + "[" + std::to_string(i) + "]", refs[i]);
        return *this;
    }

    // Reports what was missing: WiringError (Fail) or one log line (StandIn). Nothing when complete.
    void Done();

    const std::vector<std::string>& missing() const { return missing_; }

private:
    template <class T>
    void Missing(const std::string& name, T*& ref) {
        missing_.push_back(name);
        if (onMissing_ == OnMissing::StandIn) ref = StandIn<T>(name);
    }

    template <class T>
    T* StandIn(const std::string& name) {
        Object& o = CreateObject("Missing " + name, &StandInRoot());
        if constexpr (std::is_same_v<T, Object>) return &o;
        else if constexpr (std::is_same_v<T, Transform>) return &o.transform;
        else return &o.Add<T>();
    }

    // Stand-ins live under one inactive root of the scene being built: never drawn, never run,
    // discarded with the scene.
    Object& StandInRoot();

    std::string owner_;
    OnMissing onMissing_;
    std::vector<std::string> missing_;
    Object* standInRoot_ = nullptr;
};

}  // namespace mw
