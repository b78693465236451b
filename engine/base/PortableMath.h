#pragma once
// The maths functions whose results decide a run, with the same bits on every build.

namespace engine {

/// Single-precision sine, cosine, arc tangent, exp2 and pow that give the same result on every
/// compiler, standard library, CPU and in WebAssembly: they are computed in double precision with
/// only +, -, *, / and integer operations (which IEEE 754 makes exact or correctly rounded
/// everywhere; the build fuses nothing), then rounded once to float. Each is within one unit in the
/// last place of the true value, nearly always the correctly rounded one. The platform's libraries
/// differ in the last bit of sinf, cosf and atan2f, which made runs desync between builds.
///
/// Special values follow C's <math.h> (IEEE 754): sin(-0) is -0, atan2(+0, -0) is pi, pow(x, 0) is 1,
/// and so on; every NaN result is the one canonical quiet NaN.
class PortableMath {
  public:
    /// Sine of an angle in radians; exact range reduction, so huge arguments are right too.
    static float sin(float radians);
    /// Cosine of an angle in radians.
    static float cos(float radians);
    /// Both at once, from one range reduction.
    static void sinCos(float radians, float& sine, float& cosine);
    /// The angle of the point (x, y) from the positive x axis, radians in [-pi, pi].
    static float atan2(float y, float x);
    /// 2 to the power `x`.
    static float exp2(float x);
    /// `base` to the power `exponent`.
    static float pow(float base, float exponent);
};

} // namespace engine
