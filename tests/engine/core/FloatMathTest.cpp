#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/FloatMath.h"

namespace mw {
namespace {

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float FromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// Floats in order as integers, so the distance between two is their gap in ulps.
int64_t Ordered(float f) {
    uint32_t b = Bits(f);
    return (b >> 31) ? -static_cast<int64_t>(b & 0x7FFFFFFFu) : static_cast<int64_t>(b);
}

int64_t UlpsApart(float a, float b) {
    int64_t d = Ordered(a) - Ordered(b);
    return d < 0 ? -d : d;
}

// Every `stride`-th float from lo to hi (both positive), and their negatives when asked.
std::vector<float> Sweep(float lo, float hi, uint32_t stride, bool negatives) {
    std::vector<float> out;
    for (uint64_t b = Bits(lo); b <= Bits(hi); b += stride) {
        out.push_back(FromBits(static_cast<uint32_t>(b)));
        if (negatives) out.push_back(-out.back());
    }
    return out;
}

struct Accuracy {
    std::string name;
    std::function<float(float)> ours;
    std::function<double(double)> library;  // double precision: the reference
    float lo, hi;
    bool negatives;
};

class FloatMathAccuracy : public testing::TestWithParam<Accuracy> {};

// The library's double result rounded to float is the correctly rounded float in all but a few
// cases; ours may differ from it by one ulp in a few, never by more.
TEST_P(FloatMathAccuracy, WithinOneUlpOfTheDoubleLibraryAndUsuallyEqual) {
    const Accuracy& a = GetParam();
    std::vector<float> xs = Sweep(a.lo, a.hi, 997, a.negatives);
    int64_t worst = 0;
    size_t differ = 0;
    float worstAt = 0;
    for (float x : xs) {
        float want = static_cast<float>(a.library(x));
        float got = a.ours(x);
        int64_t d = UlpsApart(got, want);
        if (d > 0) ++differ;
        if (d > worst) worst = d, worstAt = x;
    }
    EXPECT_LE(worst, 1) << a.name << " at " << worstAt;
    EXPECT_LE(differ, xs.size() / 10000) << a.name << ": " << differ << " of " << xs.size() << " off by one ulp";
}

INSTANTIATE_TEST_SUITE_P(Sweeps, FloatMathAccuracy,
    testing::Values(
        Accuracy{"sin", [](float x) { return Sin(x); }, [](double x) { return std::sin(x); }, 1e-30f, 1e6f, true},
        Accuracy{"cos", [](float x) { return Cos(x); }, [](double x) { return std::cos(x); }, 1e-30f, 1e6f, true},
        Accuracy{"acos", [](float x) { return Acos(x); }, [](double x) { return std::acos(x); }, 1e-30f, 1.f, true},
        Accuracy{"exp2", [](float x) { return Exp2(x); }, [](double x) { return std::exp2(x); }, 1e-30f, 127.9f, true},
        Accuracy{"log2", [](float x) { return Log2(x); }, [](double x) { return std::log2(x); }, 1e-45f, 3e38f, false},
        // atan2 along rays of a few slopes through the whole range of lengths
        Accuracy{"atan2 of (x, 0.37x)", [](float x) { return Atan2(x, 0.37f * x); },
                 [](double x) { return std::atan2(x, static_cast<double>(0.37f * static_cast<float>(x))); }, 1e-30f, 1e30f, true},
        Accuracy{"atan2 of (1, x)", [](float x) { return Atan2(1.f, x); }, [](double x) { return std::atan2(1.0, x); },
                 1e-30f, 1e30f, true},
        Accuracy{"atan2 of (x, -3)", [](float x) { return Atan2(x, -3.f); }, [](double x) { return std::atan2(x, -3.0); },
                 1e-30f, 1e30f, true}),
    [](const testing::TestParamInfo<Accuracy>& info) {
        std::string n;
        for (char c : info.param.name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

TEST(FloatMath, Atan2OverAGridOfBothSigns) {
    int64_t worst = 0;
    for (int i = -300; i <= 300; ++i)
        for (int j = -300; j <= 300; ++j) {
            float y = static_cast<float>(i) * 0.731f, x = static_cast<float>(j) * 1.37f;
            worst = std::max(worst, UlpsApart(Atan2(y, x), static_cast<float>(std::atan2(double{y}, double{x}))));
        }
    EXPECT_LE(worst, 1);
}

TEST(FloatMath, ZerosInfinitiesAndNaNFollowTheCLibrary) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const float edges[] = {0.f, -0.f, 1.f, -1.f, inf, -inf, nan};
    for (float y : edges)
        for (float x : edges) {
            float want = std::atan2(y, x), got = Atan2(y, x);
            if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << y << ", " << x;
            else EXPECT_EQ(Bits(got), Bits(want)) << "atan2(" << y << ", " << x << ")";
        }
    EXPECT_EQ(Bits(Sin(-0.f)), Bits(-0.f));
    EXPECT_EQ(Cos(0.f), 1.f);
    EXPECT_TRUE(std::isnan(Sin(inf)) && std::isnan(Cos(-inf)) && std::isnan(Sin(nan)));
    EXPECT_TRUE(std::isnan(Acos(1.0001f)) && std::isnan(Acos(nan)));
    EXPECT_EQ(Acos(1.f), 0.f);
    EXPECT_EQ(Acos(-1.f), static_cast<float>(M_PI));
    EXPECT_EQ(Exp2(0.f), 1.f);
    EXPECT_EQ(Exp2(-10.f), 1.f / 1024.f);
    EXPECT_EQ(Exp2(200.f), inf);
    EXPECT_EQ(Exp2(-200.f), 0.f);
    EXPECT_EQ(Exp2(-149.f), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isnan(Exp2(nan)));
    EXPECT_EQ(Log2(1.f), 0.f);
    EXPECT_EQ(Log2(1024.f), 10.f);
    EXPECT_EQ(Log2(std::numeric_limits<float>::denorm_min()), -149.f);
    EXPECT_EQ(Log2(0.f), -inf);
    EXPECT_EQ(Log2(inf), inf);
    EXPECT_TRUE(std::isnan(Log2(-1.f)) && std::isnan(Log2(nan)));
}

TEST(FloatMath, HugeAnglesStayInRangeAndRepeat) {
    for (float x : {3e20f, -7e30f, std::numeric_limits<float>::max()}) {
        float s = Sin(x), c = Cos(x);
        EXPECT_TRUE(s >= -1.f && s <= 1.f && c >= -1.f && c <= 1.f) << x;
        EXPECT_EQ(Bits(s), Bits(Sin(x)));
    }
}

// The same inputs give the same bits in every build of the game: a digest of a sweep is pinned.
// If this fails on one platform only, that platform computes differently and games recorded
// there do not replay elsewhere.
TEST(FloatMath, SameBitsInEveryBuild) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        h ^= Bits(f);
        h *= 1099511628211ull;
    };
    for (float x : Sweep(1e-6f, 4e4f, 65521, true)) {
        float s, c;
        SinCos(x, s, c);
        mix(s);
        mix(c);
        mix(Atan2(x, 1.3f));
        mix(Atan2(-2.1f, x));
        mix(Exp2(x * 1e-3f));
        mix(Log2(x < 0 ? -x : x));
        mix(Acos(x / 4e4f));
    }
    EXPECT_EQ(h, 11036873161622374108ull);
}

}  // namespace
}  // namespace mw
