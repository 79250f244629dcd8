// What a run remembers having said already ("logged once" flags and lists): Runtime::ResetAll
// forgets all of it, so a new run (or the next test in the same process) hears each line again.
//
// Contract: main thread only. A OnceFlag registers itself with RunMemory for the life of the
// process, so use it only as a static (never as a member of something that is destroyed).
// RunMemory::ResetAll is called by Runtime::ResetAll between runs and tests.
#pragma once

#include <functional>
#include <utility>

namespace mw {

class RunMemory {
public:
    // `forget` runs at every ResetAll; for state that is not a OnceFlag (a list of names warned
    // about). Kept for the life of the process.
    static void OnReset(std::function<void()> forget);
    static void ResetAll();
};

// A flag that is true the first time it is asked after a reset. Use as a function-local static.
class OnceFlag {
public:
    OnceFlag() { RunMemory::OnReset([this] { said_ = false; }); }
    OnceFlag(const OnceFlag&) = delete;
    OnceFlag& operator=(const OnceFlag&) = delete;
    bool First() { return !std::exchange(said_, true); }

private:
    bool said_ = false;
};

}  // namespace mw
