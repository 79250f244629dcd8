// The compact frame store against a plain vector of the same frames: whatever is appended, set,
// cut or regrown reads back frame for frame as it was given.
#include "game/replay/ReplayFrames.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mw::test {
namespace {

// Frame i: a step, an area that changes now and then, a scroll or a back press on some frames,
// and a few fingers, some of them new.
ReplayFrame Frame(int i) {
    ReplayFrame f{10000 + (i % 7) * 10, i < 100 ? 540 : 720, i < 100 ? 1080 : 1440};
    for (int k = 0; k < i % 4; ++k) f.touches.push_back({i / 50 + k, static_cast<TouchEvent::Kind>(k % 4), i * 3, -i});
    if (i % 11 == 0) f.scroll = -250 * i;
    f.back = i % 13 == 0;
    if (i % 17 == 0) f.appPaused = i % 2 == 0;
    return f;
}

struct Edit {
    const char* name;
    std::function<void(std::vector<ReplayFrame>&, ReplayFrames&)> apply;
};
void PrintTo(const Edit& c, std::ostream* os) { *os << c.name; }

class Edited : public ::testing::TestWithParam<Edit> {};

TEST_P(Edited, ReadsBackAsAPlainVectorWould) {
    std::vector<ReplayFrame> plain;
    ReplayFrames compact;
    for (int i = 0; i < 300; ++i) {
        plain.push_back(Frame(i));
        compact.push_back(Frame(i));
    }
    GetParam().apply(plain, compact);
    ASSERT_EQ(compact.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(compact[i], plain[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, Edited,
    ::testing::Values(
        Edit{"AppendedOnly", [](auto&, auto&) {}},
        Edit{"MoreTouchesInTheMiddle",
             [](auto& p, auto& c) {
                 ReplayFrame f = Frame(150);
                 f.touches.assign(9, {77, TouchEvent::Kind::Move, 5, 6});
                 p[150] = f;
                 c.Set(150, f);
             }},
        // Past what a frame's word holds: a step over 2^20 ticks, 300 touches.
        Edit{"OddStepAndCount",
             [](auto& p, auto& c) {
                 p[70].stepTicks = 5'000'000;
                 c.SetStep(70, 5'000'000);
                 ReplayFrame f = Frame(71);
                 f.touches.assign(300, {3, TouchEvent::Kind::Down, 1, 2});
                 p[71] = f;
                 c.Set(71, f);
                 p[72].stepTicks = 12345;
                 c.SetStep(72, 12345);
             }},
        Edit{"CutAcrossAStartAndRegrown",
             [](auto& p, auto& c) {
                 p.resize(129);
                 c.resize(129);
                 for (int i = 0; i < 70; ++i) {
                     p.push_back(Frame(i + 1000));
                     c.push_back(Frame(i + 1000));
                 }
                 p.resize(260, Frame(5));
                 c.resize(260, Frame(5));
             }},
        Edit{"CutToNothing",
             [](auto& p, auto& c) {
                 p.clear();
                 c.resize(0);
                 p.push_back(Frame(3));
                 c.push_back(Frame(3));
             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mw::test
