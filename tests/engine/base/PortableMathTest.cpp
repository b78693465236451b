// The portable maths functions: within one unit in the last place of a long double reference over
// dense sweeps and the special values, and bit-identical to the results stored from the first build
// that made them (the browser build checks the same file).

#include "engine/base/PortableMath.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using engine::PortableMath;

namespace {

// Passed to PortableMath as special inputs and compared with as expected results; kInf is also the
// direction in which nextafter steps upwards.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Reinterprets the bits rather than converting the number: fromBits(1) is the smallest subnormal,
// 2^-149, not 1.0.
float fromBits(uint32_t bits) {
    return std::bit_cast<float>(bits);
}
// Comparing these bits tells -0 from +0, which == on floats does not.
uint32_t bitsOf(float x) {
    return std::bit_cast<uint32_t>(x);
}

/// The distance from `got` to the true value `want`, in units in the last place of floats near `want`.
double ulpError(float got, long double want) {
    // NaN has no distance, so a NaN answer to a NaN reference counts as exact, and any other
    // answer gets 1e9, far above each bound used below.
    if (std::isnan(want)) return std::isnan(got) ? 0.0 : 1e9;
    // The reference is rounded to float before comparing. A finite want of 2^128 becomes infinity
    // as a float, so an infinite result is right there, while one of the wrong sign scores 1e9.
    if (std::isinf(want) || std::isinf(got)) return float(want) == got ? 0.0 : 1e9;
    int exponent = 0;
    // frexp puts the mantissa in [0.5, 1), so 1.0 has exponent 1 and its unit is 2^(1-24) = 2^-23,
    // the spacing of floats from 1 to 2. The floor of -149 is the fixed spacing of the subnormals.
    std::frexp(double(want), &exponent);
    long double ulp = std::ldexp(1.0L, std::max(exponent - 24, -149));
    // Subtracting in long double keeps the reference's extra digits. A correctly rounded result is
    // therefore at most 0.5 off, not simply 0 or 1.
    return double(std::fabs((long double)got - want) / ulp);
}

// Pairs a function under test with its reference behind plain function pointers, so one loop can
// measure them all.
struct Unary {
    const char* name;
    float (*portable)(float);
    long double (*reference)(long double);
};
// sinCos returns its results through references, so these two adapters each hand back one half in
// the shape Unary needs.
float portableSinCosSine(float x) {
    float s = 0, c = 0;
    PortableMath::sinCos(x, s, c);
    return s;
}
float portableSinCosCosine(float x) {
    float s = 0, c = 0;
    PortableMath::sinCos(x, s, c);
    return c;
}
// The reference wrappers call the long double C functions, whose extra precision lets ulpError see
// fractions of a float's unit.
long double sinReference(long double x) {
    return sinl(x);
}
long double cosReference(long double x) {
    return cosl(x);
}
long double exp2Reference(long double x) {
    return exp2l(x);
}

// The order matters: the trigonometry test picks sin and cos as entries 0 and 1.
const Unary kUnary[] = {
    {"sin", PortableMath::sin, sinReference},          {"cos", PortableMath::cos, cosReference},
    {"sinCos sine", portableSinCosSine, sinReference}, {"sinCos cosine", portableSinCosCosine, cosReference},
    {"exp2", PortableMath::exp2, exp2Reference},
};

/// Every stride-th float from 0 up to `last` (bit patterns), both signs.
template <class Check> void sweep(uint32_t last, uint32_t stride, Check check) {
    // Bit patterns of positive floats rise with their values, so equal steps in bits sample each
    // power of two about equally. The counter has 64 bits so that adding the stride cannot wrap
    // round below `last`.
    for (uint64_t bits = 0; bits <= last; bits += stride) {
        check(fromBits(uint32_t(bits)));
        check(-fromBits(uint32_t(bits)));
    }
}

} // namespace

TEST(PortableMath, UnaryFunctionsStayWithinOneUlpOverADenseSweep) {
    // The bits of the largest finite float; the next pattern, 0x7f800000, is infinity.
    const uint32_t kLastFinite = 0x7f7fffffu;
    for (const Unary& f : kUnary) {
        double worst = 0.0;
        float worstAt = 0.0f;
        // With this stride the sweep visits about 520,000 patterns in each sign. The stride is
        // odd, so the lowest mantissa bit varies too. Only the worst input is kept, which gives
        // one message per function instead of one per sample.
        sweep(kLastFinite, 4099, [&](float x) {
            double error = ulpError(f.portable(x), f.reference(x));
            if (error > worst) worst = error, worstAt = x;
        });
        // This looser bound is checked separately, so the output shows whether a function broke
        // the one-unit promise or only the tighter bound that follows.
        EXPECT_LT(worst, 1.0) << f.name << " is " << worst << " ulp off at " << worstAt;
        // Correctly rounded in all but the closest cases.
        EXPECT_LT(worst, 0.501) << f.name << " is " << worst << " ulp off at " << worstAt;
    }
}

TEST(PortableMath, TrigonometryIsRightNearMultiplesOfHalfPiAndAcrossTheGameRange) {
    // Every 61st float in the angles the game turns through, and the floats around multiples of pi/2,
    // where the reduction cancels most.
    for (const Unary& f : {kUnary[0], kUnary[1]}) {
        double worst = 0.0;
        float worstAt = 0.0f;
        auto check = [&](float x) {
            double error = ulpError(f.portable(x), f.reference(x));
            if (error > worst) worst = error, worstAt = x;
        };
        // Between positive floats the order of bits is the order of values, so this walks from 0.5
        // to 7.0, a little past a full turn of 6.283.
        for (uint32_t bits = bitsOf(0.5f); bits <= bitsOf(7.0f); bits += 61) {
            check(fromBits(bits));
            check(-fromBits(bits));
        }
        for (int k = 1; k < 200000; k += 13) {
            // The product is made in double and then rounded, so the centre is the float next to
            // k·pi/2. For k = 1 that is 1.57079637, where the cosine is only about -4.4e-8 and a
            // small reduction error would be large in units of the result.
            float centre = float(double(k) * 1.5707963267948966);
            float x = centre;
            // Checks the centre and the seven floats above it.
            for (int i = 0; i < 8; ++i, x = std::nextafter(x, kInf)) check(x);
        }
        EXPECT_LT(worst, 1.0) << f.name << " is " << worst << " ulp off at " << worstAt;
    }
}

// Callers (the scene graph, Box2D's rotations) take both from sinCos: the same bits as sin and cos.
TEST(PortableMath, SinCosGivesExactlySinAndCos) {
    // A failed ASSERT leaves only the lambda, so the sweep goes on to the remaining inputs.
    sweep(0x7f800000u, 40009, [](float x) {
        float s = 0, c = 0;
        PortableMath::sinCos(x, s, c);
        ASSERT_EQ(bitsOf(s), bitsOf(PortableMath::sin(x))) << x;
        ASSERT_EQ(bitsOf(c), bitsOf(PortableMath::cos(x))) << x;
    });
}

TEST(PortableMath, Atan2AndPowStayWithinOneUlpOverAGrid) {
    std::vector<float> values;
    // Gives 535 magnitudes from 0 up to the largest finite range; with the ten added below and
    // both signs there are 1090 values, or about 1.19 million pairs.
    for (uint32_t bits = 0; bits <= 0x7f7fffffu; bits += 4000037) values.push_back(fromBits(bits));
    for (float v : {0.5f, 1.0f, 1.5f, 2.0f, 3.0f, 10.0f, 0.1f, 1e-3f, 0.9999999f, 1.0000001f})
        values.push_back(v);
    const size_t n = values.size();
    // The count is taken before the loop because the loop grows the vector; testing values.size()
    // here would never end. Negating the first entry also adds -0.
    for (size_t i = 0; i < n; ++i) values.push_back(-values[i]);
    double worstAtan = 0.0, worstPow = 0.0;
    for (float y : values) {
        for (float x : values) {
            worstAtan = std::max(worstAtan, ulpError(PortableMath::atan2(y, x), atan2l(y, x)));
            // Zero and negative bases have rules of their own and are left to the special values
            // test.
            if (x > 0.0f) {
                long double want = powl(x, y);
                // References at or beyond 3.4e38 lie at the edge of float's range or past it, so
                // they are left out of this measure; overflow is checked by cases such as 10^39
                // below.
                if (std::fabs(want) < 3.4e38L)
                    worstPow = std::max(worstPow, ulpError(PortableMath::pow(x, y), want));
            }
        }
    }
    EXPECT_LT(worstAtan, 0.501);
    EXPECT_LT(worstPow, 0.501);
    // The eases' powers: t in [0, 1] to rates from 0.1 to 10.
    double worstEase = 0.0;
    // The step is a power of two, so t is exact at each of its 4097 values and ends on 1. The rate
    // does gather rounding, which is harmless as both functions get the same float.
    for (float t = 0.0f; t <= 1.0f; t += 1.0f / 4096.0f)
        for (float rate = 0.1f; rate <= 10.0f; rate += 0.1f)
            worstEase = std::max(worstEase, ulpError(PortableMath::pow(t, rate), powl(t, rate)));
    EXPECT_LT(worstEase, 0.501);
}

TEST(PortableMath, SpecialValuesFollowTheStandard) {
    // The smallest and the largest subnormal: 2^-149 and the float just below 2^-126.
    const float sub = fromBits(1), bigSub = fromBits(0x007fffff), maxF = std::numeric_limits<float>::max();
    // Enough digits to name the nearest float of each angle, since the results are compared by
    // bits.
    const float pi = 3.14159274f, halfPi = 1.57079637f, quarterPi = 0.785398185f;
    struct Case {
        const char* what;
        float got;
        float want; // compared bit for bit (NaN: any NaN)
    };
    // The expected values follow from range and parity. 10^39 is above the largest float, about
    // 3.4e38, so it gives infinity, negative for base -10 because 39 is odd. 2^-160 is less than
    // half of 2^-149 and rounds to 0. Floats as large as 3e10 are all even integers, so -1 to that
    // power is 1.
    const Case cases[] = {
        {"sin +0", PortableMath::sin(0.0f), 0.0f},
        {"sin -0", PortableMath::sin(-0.0f), -0.0f},
        {"sin subnormal", PortableMath::sin(sub), sub},
        {"sin -subnormal", PortableMath::sin(-bigSub), -bigSub},
        {"sin tiny", PortableMath::sin(1e-30f), 1e-30f},
        {"sin +inf", PortableMath::sin(kInf), kNaN},
        {"sin -inf", PortableMath::sin(-kInf), kNaN},
        {"sin nan", PortableMath::sin(kNaN), kNaN},
        {"sin max", PortableMath::sin(maxF), float(sinl(maxF))},
        {"sin 1e22", PortableMath::sin(1e22f), float(sinl(1e22f))},
        {"cos +0", PortableMath::cos(0.0f), 1.0f},
        {"cos -0", PortableMath::cos(-0.0f), 1.0f},
        {"cos subnormal", PortableMath::cos(sub), 1.0f},
        {"cos inf", PortableMath::cos(-kInf), kNaN},
        {"cos nan", PortableMath::cos(kNaN), kNaN},
        {"cos -max", PortableMath::cos(-maxF), float(cosl(-maxF))},
        {"atan2 +0 +0", PortableMath::atan2(0.0f, 0.0f), 0.0f},
        {"atan2 -0 +0", PortableMath::atan2(-0.0f, 0.0f), -0.0f},
        {"atan2 +0 -0", PortableMath::atan2(0.0f, -0.0f), pi},
        {"atan2 -0 -0", PortableMath::atan2(-0.0f, -0.0f), -pi},
        {"atan2 +0 -1", PortableMath::atan2(0.0f, -1.0f), pi},
        {"atan2 -0 1", PortableMath::atan2(-0.0f, 1.0f), -0.0f},
        {"atan2 1 +0", PortableMath::atan2(1.0f, 0.0f), halfPi},
        {"atan2 -1 -0", PortableMath::atan2(-1.0f, -0.0f), -halfPi},
        {"atan2 inf inf", PortableMath::atan2(kInf, kInf), quarterPi},
        {"atan2 -inf -inf", PortableMath::atan2(-kInf, -kInf), -3.0f * quarterPi},
        {"atan2 1 -inf", PortableMath::atan2(1.0f, -kInf), pi},
        {"atan2 -1 inf", PortableMath::atan2(-1.0f, kInf), -0.0f},
        {"atan2 inf 5", PortableMath::atan2(kInf, 5.0f), halfPi},
        {"atan2 sub max", PortableMath::atan2(sub, maxF), 0.0f},
        {"atan2 sub -1", PortableMath::atan2(sub, -1.0f), pi},
        {"atan2 nan 1", PortableMath::atan2(kNaN, 1.0f), kNaN},
        {"atan2 1 nan", PortableMath::atan2(1.0f, kNaN), kNaN},
        {"exp2 0", PortableMath::exp2(0.0f), 1.0f},
        {"exp2 -0", PortableMath::exp2(-0.0f), 1.0f},
        {"exp2 10", PortableMath::exp2(10.0f), 1024.0f},
        {"exp2 -149", PortableMath::exp2(-149.0f), sub},
        {"exp2 -160", PortableMath::exp2(-160.0f), 0.0f},
        {"exp2 128", PortableMath::exp2(128.0f), kInf},
        {"exp2 -inf", PortableMath::exp2(-kInf), 0.0f},
        {"exp2 inf", PortableMath::exp2(kInf), kInf},
        {"exp2 nan", PortableMath::exp2(kNaN), kNaN},
        {"pow nan 0", PortableMath::pow(kNaN, 0.0f), 1.0f},
        {"pow 1 nan", PortableMath::pow(1.0f, kNaN), 1.0f},
        {"pow 2 nan", PortableMath::pow(2.0f, kNaN), kNaN},
        {"pow 2 10", PortableMath::pow(2.0f, 10.0f), 1024.0f},
        {"pow 3 2", PortableMath::pow(3.0f, 2.0f), 9.0f},
        {"pow -2 3", PortableMath::pow(-2.0f, 3.0f), -8.0f},
        {"pow -2 0.5", PortableMath::pow(-2.0f, 0.5f), kNaN},
        {"pow +0 -3", PortableMath::pow(0.0f, -3.0f), kInf},
        {"pow -0 -3", PortableMath::pow(-0.0f, -3.0f), -kInf},
        {"pow -0 -2", PortableMath::pow(-0.0f, -2.0f), kInf},
        {"pow -0 3", PortableMath::pow(-0.0f, 3.0f), -0.0f},
        {"pow -0 0.5", PortableMath::pow(-0.0f, 0.5f), 0.0f},
        {"pow -1 inf", PortableMath::pow(-1.0f, kInf), 1.0f},
        {"pow 0.5 inf", PortableMath::pow(0.5f, kInf), 0.0f},
        {"pow 0.5 -inf", PortableMath::pow(0.5f, -kInf), kInf},
        {"pow 2 -inf", PortableMath::pow(2.0f, -kInf), 0.0f},
        {"pow -inf 3", PortableMath::pow(-kInf, 3.0f), -kInf},
        {"pow -inf -3", PortableMath::pow(-kInf, -3.0f), -0.0f},
        {"pow -inf 2", PortableMath::pow(-kInf, 2.0f), kInf},
        {"pow inf -1", PortableMath::pow(kInf, -1.0f), 0.0f},
        {"pow 10 39", PortableMath::pow(10.0f, 39.0f), kInf},
        {"pow -10 39", PortableMath::pow(-10.0f, 39.0f), -kInf},
        {"pow 10 -46", PortableMath::pow(10.0f, -46.0f), 0.0f},
        {"pow 2 -149", PortableMath::pow(2.0f, -149.0f), sub},
        {"pow big even", PortableMath::pow(-1.0f, 3e10f), 1.0f},
    };
    for (const Case& c : cases) {
        // NaN has many bit patterns and is unequal even to itself, so it is tested by kind here.
        if (std::isnan(c.want))
            EXPECT_TRUE(std::isnan(c.got)) << c.what << " gave " << c.got;
        else
            EXPECT_EQ(bitsOf(c.got), bitsOf(c.want)) << c.what << " gave " << c.got << ", want " << c.want;
    }
    // Every NaN result is the same NaN, so it hashes alike everywhere.
    EXPECT_EQ(bitsOf(PortableMath::sin(kInf)), bitsOf(PortableMath::atan2(kNaN, 1.0f)));
}

// The results of a fixed set of inputs, stored from the first build: another build (clang, libc++,
// the browser) computing a different bit fails here. QF_WRITE_PORTABLE_MATH_VALUES=1 writes the file.
TEST(PortableMath, ResultsAreBitIdenticalToTheStoredOnes) {
    // QF_TEST_DATA_DIR must be a string literal, as it is joined to the file name at compile time.
    const std::string path = QF_TEST_DATA_DIR "/portable-math/values.txt";
    std::vector<std::string> lines;
    // Arguments and result are written as hexadecimal bits, so no decimal rounding can hide a
    // difference. The longest line needs 33 characters and fits the buffer.
    auto add = [&](const char* name, uint32_t a, uint32_t b, float result) {
        char line[80];
        std::snprintf(line, sizeof line, "%s %08x %08x %08x", name, unsigned(a), unsigned(b),
                      unsigned(bitsOf(result)));
        lines.push_back(line);
    };
    // Unsigned arithmetic wraps modulo 2^32, so the sequence is the same in each build. Changing
    // the seed, or the number or order of draws, changes the later inputs and calls for a newly
    // written file.
    uint32_t state = 12345u;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    // Each round adds six lines, 3600 in all.
    for (int i = 0; i < 600; ++i) {
        // Half over all floats, half over the angles and sizes a game uses.
        uint32_t a = i % 2 ? next() : bitsOf(float(int32_t(next())) * 1e-8f);
        // Each round draws exactly twice, a before b. An even round scales a signed 32-bit integer
        // by 1e-8, which gives values within about ±21.5; an odd round takes the raw bits,
        // infinities and NaNs included.
        uint32_t b = i % 2 ? next() : bitsOf(float(int32_t(next())) * 1e-8f);
        float x = fromBits(a), y = fromBits(b);
        float s = 0, c = 0;
        PortableMath::sinCos(x, s, c);
        add("sin", a, 0, PortableMath::sin(x));
        add("cos", a, 0, PortableMath::cos(x));
        // The sine's bits fill the second argument's column, so one line checks both results of
        // the call.
        add("sincos", a, bitsOf(s), c);
        add("atan2", a, b, PortableMath::atan2(x, y));
        // Only even rounds scale x: they are finite by construction, while an odd round's x may be
        // a NaN.
        add("exp2", a, 0, PortableMath::exp2(i % 2 ? x : x * 1e-6f));
        // The base is made in bits: arithmetic on a signalling NaN may or may not quiet it, by build.
        uint32_t baseBits = b & 0x7fffffffu;
        // Patterns from 0x7f800000 up are infinity and the NaNs, so only finite bases are scaled.
        // The sign bit was cleared above, which keeps negative bases, and their NaN results for
        // fractional powers, out of the set.
        if (i % 3 == 0 && baseBits < 0x7f800000u) baseBits = bitsOf(fromBits(baseBits) * 1e-8f);
        add("pow", baseBits, a, PortableMath::pow(fromBits(baseBits), i % 2 ? x : x * 1e-6f));
    }
    // Only the variable's presence counts, so even an empty value writes the file. The skip ends
    // the test before the comparison, and a writing run is not reported as a pass.
    if (std::getenv("QF_WRITE_PORTABLE_MATH_VALUES") != nullptr) {
        std::ofstream out(path);
        out << "# function, argument bits, second argument bits (or sin's for sincos), result bits\n";
        for (const std::string& line : lines) out << line << "\n";
        GTEST_SKIP() << "wrote " << path;
    }
    std::ifstream in(path);
    ASSERT_TRUE(in) << "missing " << path;
    std::vector<std::string> stored;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') stored.push_back(line);
    // Must stop the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(stored.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], stored[i]) << "line " << i + 2;
}
