// The game's own float maths: sine, cosine, arc tangent, arc cosine, powers and logarithms of two,
// written in plain arithmetic so that every build (any compiler, any C library, native or
// WebAssembly) gets the same bits from the same input. Whatever feeds play uses these; the
// C library's routines are only for what is drawn.
//
// Each routine works in double inside and rounds once to float, using only IEEE-754's basic
// operations (+, -, *, /, square root), which every platform rounds the same way. Against the exact
// value the result is correctly rounded except when the exact value lies within about 2^-20 ulp of a
// halfway point; it is never more than 1 ulp off (FloatMathTest sweeps this). Sine and cosine
// keep that bound for |x| < 2^20 (about a million radians); beyond it they stay deterministic and
// in [-1, 1] but lose accuracy. NaN gives NaN, and infinities give what the C library gives.
//
// Contract: pure functions, no state, any thread. Their bits are part of the game's replays and of
// every seed's game: a change to any routine is a change of every game, caught by FloatMathTest's
// digest and the replays across builds.
#pragma once

namespace mw {

float Sin(float radians);
float Cos(float radians);
// Both at once, for a rotation: one range reduction.
void SinCos(float radians, float& sin, float& cos);
// The angle of (x, y) in radians, in [-pi, pi], with the C library's rules for zeros and infinities.
float Atan2(float y, float x);
// In [0, pi]; NaN outside [-1, 1].
float Acos(float x);
// 2 to the power x.
float Exp2(float x);
// Base-2 logarithm: -infinity at 0, NaN below.
float Log2(float x);

}  // namespace mw
