#include "engine/FloatMath.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace mw {

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in three parts; the first two have 33 significant bits, so k times either is exact for
// |k| < 2^20 and the reduction loses nothing there.
constexpr double kHalfPiHi = 0x1.921fb54400000p+0;
constexpr double kHalfPiMid = 0x1.0b4611a600000p-34;
constexpr double kHalfPiLo = 0x1.3198a2e037073p-69;
constexpr double kLn2 = 0x1.62e42fefa39efp-1;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kSqrt2 = 0x1.6a09e667f3bcdp+0;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool IsNaN(float x) { return x != x; }
bool SignBit(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits >> 31) != 0;
}
// Square root is one of IEEE-754's basic operations: correctly rounded on every platform.
double Sqrt(double x) { return std::sqrt(x); }

// Nearest integer, halves away from zero; only for |x| well inside the int64 range.
int64_t RoundToInt(double x) { return static_cast<int64_t>(x < 0 ? x - 0.5 : x + 0.5); }

// 2^k as a double, for -1022 <= k <= 1023.
double PowerOfTwo(int64_t k) {
    uint64_t bits = static_cast<uint64_t>(k + 1023) << 52;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// c[0] z^(N-1) + c[1] z^(N-2) + ... + c[N-1], by Horner's rule.
template <int N>
double Horner(double z, const double (&c)[N]) {
    double p = c[0];
    for (int i = 1; i < N; ++i) p = p * z + c[i];
    return p;
}

// Taylor series on |r| <= pi/4; the first term left out is below 5e-17.
double SinPoly(double r) {
    double z = r * r;
    constexpr double c[] = {-1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0,
                            -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0};
    return r + r * z * Horner(z, c);
}

// Taylor series on |r| <= pi/4; the first term left out is below 3e-18.
double CosPoly(double r) {
    double z = r * r;
    constexpr double c[] = {1.0 / 20922789888000.0, -1.0 / 87178291200.0, 1.0 / 479001600.0, -1.0 / 3628800.0,
                            1.0 / 40320.0, -1.0 / 720.0, 1.0 / 24.0};
    return 1.0 - 0.5 * z + z * z * Horner(z, c);
}

// x = r + q * pi/2 with |r| <= 0.8 (just over pi/4, where the series still hold); q in 0..3.
// One pass for |x| < 2^20; huger angles take a few more, deterministic but no longer exact.
double Reduce(float x, int& quadrant) {
    double r = x;
    uint64_t q = 0;
    for (int pass = 0; pass < 8 && (r > 0.8 || r < -0.8); ++pass) {
        double k = r * kTwoOverPi;
        bool small = k < 0x1p52 && k > -0x1p52;
        if (small) k = static_cast<double>(RoundToInt(k));  // else k is a whole number already
        r = ((r - k * kHalfPiHi) - k * kHalfPiMid) - k * kHalfPiLo;
        if (k < 0x1p62 && k > -0x1p62) q += static_cast<uint64_t>(static_cast<int64_t>(k));
    }
    quadrant = static_cast<int>(q & 3u);
    return r;
}

// atan(t) for 0 <= t <= 1: two halvings, atan(t) = 2 atan(t / (1 + sqrt(1 + t^2))), bring t
// under tan(pi/16) ~ 0.199, where the series' first term left out is below 2e-17 relative.
double AtanUnit(double t) {
    for (int i = 0; i < 2; ++i) t = t / (1.0 + Sqrt(1.0 + t * t));
    double z = t * t;
    constexpr double c[] = {1.0 / 21, -1.0 / 19, 1.0 / 17, -1.0 / 15, 1.0 / 13, -1.0 / 11, 1.0 / 9, -1.0 / 7, 1.0 / 5,
                            -1.0 / 3};
    return 4.0 * (t + t * z * Horner(z, c));
}

// The angle of (ax, ay) for finite ax, ay >= 0, not both zero, in [0, pi/2].
double AtanFirstQuadrant(double ay, double ax) {
    if (ay > ax) return kHalfPi - AtanUnit(ax / ay);
    return AtanUnit(ay / ax);
}

}  // namespace

void SinCos(float radians, float& sin, float& cos) {
    if (IsNaN(radians) || radians == kInf || radians == -kInf) {
        sin = cos = kNaN;
        return;
    }
    if (radians == 0.f) {  // keeps the sign of zero
        sin = radians;
        cos = 1.f;
        return;
    }
    int q = 0;
    double r = Reduce(radians, q);
    double s = SinPoly(r), c = CosPoly(r);
    switch (q) {
        case 0: sin = static_cast<float>(s); cos = static_cast<float>(c); break;
        case 1: sin = static_cast<float>(c); cos = static_cast<float>(-s); break;
        case 2: sin = static_cast<float>(-s); cos = static_cast<float>(-c); break;
        default: sin = static_cast<float>(-c); cos = static_cast<float>(s); break;
    }
}

float Sin(float radians) {
    float s, c;
    SinCos(radians, s, c);
    return s;
}

float Cos(float radians) {
    float s, c;
    SinCos(radians, s, c);
    return c;
}

float Atan2(float y, float x) {
    if (IsNaN(x) || IsNaN(y)) return kNaN;
    double ax = x < 0 ? -static_cast<double>(x) : x;
    double ay = y < 0 ? -static_cast<double>(y) : y;
    double a;
    if (ax == 0 && ay == 0) {
        a = SignBit(x) ? kPi : 0.0;
    } else if (ax == kInf && ay == kInf) {
        a = SignBit(x) ? 3 * kQuarterPi : kQuarterPi;
    } else {
        a = AtanFirstQuadrant(ay, ax);
        if (SignBit(x)) a = kPi - a;
    }
    float f = static_cast<float>(a);
    return SignBit(y) ? -f : f;
}

float Acos(float x) {
    if (IsNaN(x) || x > 1.f || x < -1.f) return kNaN;
    double d = x;
    double s = Sqrt((1.0 - d) * (1.0 + d));
    double ad = d < 0 ? -d : d;
    double a = (s == 0 && ad == 0) ? kHalfPi : AtanFirstQuadrant(s, ad);
    return static_cast<float>(d < 0 ? kPi - a : a);
}

float Exp2(float x) {
    if (IsNaN(x)) return kNaN;
    if (x > 130.f) return kInf;
    if (x < -160.f) return 0.f;
    double d = x;
    int64_t k = RoundToInt(d);
    double z = (d - static_cast<double>(k)) * kLn2;  // |z| <= ln2 / 2
    // e^z by its Taylor series; the first term left out is below 5e-18.
    constexpr double c[] = {1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0,
                            1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0,
                            1.0 / 6.0, 0.5, 1.0, 1.0};
    double p = Horner(z, c);
    return static_cast<float>(p * PowerOfTwo(k));
}

float Log2(float x) {
    if (IsNaN(x) || x < 0.f) return kNaN;
    if (x == 0.f) return -kInf;
    if (x == kInf) return kInf;
    int32_t e = 0;
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    if ((bits >> 23) == 0) {  // subnormal: scale it up, exactly
        float scaled = x * 8388608.f;
        std::memcpy(&bits, &scaled, sizeof bits);
        e = -23;
    }
    e += static_cast<int32_t>(bits >> 23) - 127;
    uint32_t mantissaBits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float mf;
    std::memcpy(&mf, &mantissaBits, sizeof mf);
    double m = mf;  // in [1, 2)
    if (m > kSqrt2) {
        m *= 0.5;
        ++e;
    }
    // ln m = 2 atanh(s) with s = (m - 1) / (m + 1), |s| <= 0.172; the first term left out is below
    // 3e-17 relative.
    double s = (m - 1.0) / (m + 1.0);
    double z = s * s;
    constexpr double c[] = {1.0 / 19, 1.0 / 17, 1.0 / 15, 1.0 / 13, 1.0 / 11, 1.0 / 9, 1.0 / 7, 1.0 / 5, 1.0 / 3};
    double p = Horner(z, c);
    double ln = 2.0 * (s + s * z * p);
    return static_cast<float>(static_cast<double>(e) + ln * kInvLn2);
}

}  // namespace mw
