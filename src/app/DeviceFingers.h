// Keyboard and gamepad play through the touch input: a wrapper between the live backend and the
// rest that turns held keys and pushed sticks into fingers on the weapon ends, and a press of the
// focused button into a tap on it. So a game played with keys or a pad is recorded and replayed
// as any other, and the game knows nothing of keys.
// Keys: A/D turn end A round the ring, the left and right arrows end B (each pair takes the other
// end while a finger or the mouse holds its own). Sticks: the left one puts end A on the ring in
// its direction, the right one end B, further out the further it is pushed. An end the keys or a
// stick took stays held where it is left, so the beam stays up, until the game ends, a finger
// takes that end, or the player lets go (Space with no mouse end held, a pad's shoulder button).
#pragma once

#include <array>
#include <cstdint>

#include "engine/BackendWrapper.h"
#include "engine/Math.h"

namespace mw {

class Object;

class DeviceFingers final : public BackendWrapper {
public:
    using BackendWrapper::BackendWrapper;

    void Poll(BackendEvents& out) override;

    // Degrees a second an end turns round the ring while its key is held.
    static constexpr float kTurnSpeed = 360.f;
    // Keys keep an end at least this share of the outer radius out.
    static constexpr float kKeyRadius = 0.9f;
    // The finger numbers used (apart from the backend's, which count up from 0).
    static constexpr int64_t kEndFinger[2] = {9201, 9202};
    static constexpr int64_t kTapFinger = 9210;

private:
    struct Finger {
        bool down = false;
        Object* end = nullptr;  // the weapon end it went down on
        Vec2 world;             // where it is, world units
    };
    void Focus(BackendEvents& out, bool playing);
    void Ends(BackendEvents& out);
    void Lift(BackendEvents& out, Finger& f, int slot);
    void LiftAll(BackendEvents& out);
    // The finger number that holds this end now, other than ours; -1 for none.
    static int64_t ForeignHolder(const Object* end);

    std::array<Finger, 2> fingers_{};
    bool tapDown_ = false;
    Vec2 tapAt_;
};

}  // namespace mw
