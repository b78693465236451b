#include "engine/base/PortableMath.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace engine {

namespace {

/// The bits of one type read as another (std::bit_cast, which the browser build's library lacks).
template <class To, class From> To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kSixthPi = 0.5235987755982988;
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kTanTwelfthPi = 0.2679491924311228; // 2 - sqrt(3)
constexpr double kLn2 = 0.6931471805599453;

/// The bits of 2/pi after the binary point, most significant first: enough for the largest float.
constexpr uint32_t kTwoOverPi[] = {0xa2f9836e, 0x4e441529, 0xfc2757d1, 0xf534ddc0,
                                   0xdb629599, 0x3c439041, 0xfe5163ab, 0xdebbc561};

bool isNaN(float x) {
    return x != x;
}
bool isInfinite(float x) {
    return x == kInfinity || x == -kInfinity;
}
bool signBit(float x) {
    return (bitCast<uint32_t>(x) >> 31) != 0;
}
float withSignOf(float magnitude, float sign) {
    uint32_t bits = (bitCast<uint32_t>(magnitude) & 0x7fffffffu) | (bitCast<uint32_t>(sign) & 0x80000000u);
    return bitCast<float>(bits);
}
double absolute(double x) {
    return x < 0.0 ? -x : x;
}

/// x times 2^n, exactly (n within double's exponent range, and the result a normal double).
double scaleByPowerOfTwo(double x, int n) {
    return x * bitCast<double>(uint64_t(1023 + n) << 52);
}

/// Taylor series on [-pi/4, pi/4]; the first term left out is below 2^-54 of the result.
double sinPolynomial(double r) {
    double r2 = r * r;
    double p = -7.647163731819816e-13;
    p = p * r2 + 1.6059043836821613e-10;
    p = p * r2 - 2.505210838544172e-08;
    p = p * r2 + 2.7557319223985893e-06;
    p = p * r2 - 0.0001984126984126984;
    p = p * r2 + 0.008333333333333333;
    p = p * r2 - 0.16666666666666666;
    return r + r * r2 * p;
}
double cosPolynomial(double r) {
    double r2 = r * r;
    double p = 4.779477332387385e-14;
    p = p * r2 - 1.1470745597729725e-11;
    p = p * r2 + 2.08767569878681e-09;
    p = p * r2 - 2.755731922398589e-07;
    p = p * r2 + 2.48015873015873e-05;
    p = p * r2 - 0.001388888888888889;
    p = p * r2 + 0.041666666666666664;
    p = p * r2 - 0.5;
    return 1.0 + r2 * p;
}

/// x as r + quadrant * pi/2 with |r| <= pi/4 (a little over, at most, for the largest remainders).
struct Reduced {
    double r;
    unsigned quadrant; ///< 0 to 3
};

/// pi/2 as a 33-bit head (k times it is exact for |k| < 2^20) and the rest rounded to double.
constexpr double kHalfPiHead = 1.5707963267341256;
constexpr double kHalfPiTail = 6.077100506506192e-11;
constexpr double kTwoOverPiDouble = 0.6366197723675814;

/// Cody-Waite reduction for |x| < 2^17: x - k * head is exact (both are multiples of 2^-32 and the
/// difference is below 1), so r is off by about 2^-69 absolutely, and 2^-53 relatively.
Reduced reduceMedium(float x) {
    double t = double(x) * kTwoOverPiDouble;
    int64_t k = int64_t(t < 0.0 ? t - 0.5 : t + 0.5);
    double kd = double(k);
    double r = (double(x) - kd * kHalfPiHead) - kd * kHalfPiTail;
    return {r, unsigned(k) & 3u};
}

/// Payne-Hanek reduction in integers: x is m * 2^e with a 24-bit m, and x * 2/pi modulo 4 needs only
/// the 96 bits of 2/pi from bit e - 2 on (the earlier ones make multiples of 4). The product's
/// fraction is exact to 2^-70, far finer than the closest any float comes to a multiple of pi/2.
Reduced reduce(float x) {
    uint32_t bits = bitCast<uint32_t>(x);
    bool negative = (bits >> 31) != 0;
    int exponent = int((bits >> 23) & 0xffu);
    if ((bits & 0x7fffffffu) < bitCast<uint32_t>(0.78539816f)) return {double(x), 0}; // within pi/4
    if ((bits & 0x7fffffffu) < bitCast<uint32_t>(131072.0f)) return reduceMedium(x);
    uint64_t m = (bits & 0x7fffffu) | 0x800000u;
    int e = exponent - 150; // x = m * 2^e, e in [-24, 104]
    int skip = e - 2 > 0 ? e - 2 : 0;
    uint32_t w[3];
    for (int i = 0; i < 3; ++i) {
        int word = skip / 32 + i, shift = skip % 32;
        w[i] = kTwoOverPi[word] << shift;
        if (shift != 0) w[i] |= kTwoOverPi[word + 1] >> (32 - shift);
    }
    // The 120-bit product m * w as hi * 2^64 + lo; its value is that times 2^-point.
    uint64_t a0 = m * w[0], a1 = m * w[1], a2 = m * w[2];
    uint64_t lo = a2 + (a1 << 32);
    uint64_t hi = a0 + (a1 >> 32) + (lo < a2 ? 1u : 0u);
    int point = 96 + skip - e; // 94 to 120
    int hiPoint = point - 64;  // fraction bits held in hi
    uint64_t hiMask = (uint64_t(1) << hiPoint) - 1;
    unsigned quadrant = unsigned(hi >> hiPoint) & 3u;
    uint64_t fracHi = hi & hiMask;
    bool upper = ((fracHi >> (hiPoint - 1)) & 1u) != 0;
    if (upper) {
        // A fraction of a half or more counts from the next quadrant, downwards: 2^point - fraction.
        fracHi = (~fracHi + (lo == 0 ? 1u : 0u)) & hiMask;
        lo = ~lo + 1u;
        quadrant = (quadrant + 1u) & 3u;
    }
    double fraction = scaleByPowerOfTwo(double(fracHi), -hiPoint) + scaleByPowerOfTwo(double(lo), -point);
    double r = (upper ? -fraction : fraction) * kHalfPi;
    if (negative) return {-r, (4u - quadrant) & 3u};
    return {r, quadrant};
}

/// sin and cos of a reduced angle, in double.
void sinCosReduced(const Reduced& a, double& sine, double& cosine) {
    double s = sinPolynomial(a.r), c = cosPolynomial(a.r);
    switch (a.quadrant) {
    case 0:
        sine = s, cosine = c;
        break;
    case 1:
        sine = c, cosine = -s;
        break;
    case 2:
        sine = -s, cosine = -c;
        break;
    default:
        sine = -c, cosine = s;
        break;
    }
}

/// sin of a reduced angle alone (quadrant shifted by 1 for cos): one polynomial.
double sinOfReduced(const Reduced& a, unsigned quadrantShift) {
    switch ((a.quadrant + quadrantShift) & 3u) {
    case 0:
        return sinPolynomial(a.r);
    case 1:
        return cosPolynomial(a.r);
    case 2:
        return -sinPolynomial(a.r);
    default:
        return -cosPolynomial(a.r);
    }
}

/// atan on [0, 1]: near 1 it is moved down by pi/6, then a Taylor series on |u| <= 2 - sqrt(3).
double atanUnit(double t) {
    double offset = 0.0;
    if (t > kTanTwelfthPi) {
        t = (t * kSqrt3 - 1.0) / (kSqrt3 + t);
        offset = kSixthPi;
    }
    double t2 = t * t;
    double p = -0.037037037037037035;
    p = p * t2 + 0.04;
    p = p * t2 - 0.043478260869565216;
    p = p * t2 + 0.047619047619047616;
    p = p * t2 - 0.05263157894736842;
    p = p * t2 + 0.058823529411764705;
    p = p * t2 - 0.06666666666666667;
    p = p * t2 + 0.07692307692307693;
    p = p * t2 - 0.09090909090909091;
    p = p * t2 + 0.1111111111111111;
    p = p * t2 - 0.14285714285714285;
    p = p * t2 + 0.2;
    p = p * t2 - 0.3333333333333333;
    return offset + (t + t * t2 * p);
}

/// 1/n!, n = 0..13, and 1/n for odd n = 1..23 (each one correctly rounded division, at compile time).
constexpr auto kInverseFactorials = [] {
    std::array<double, 14> c{};
    double factorial = 1.0;
    for (int n = 0; n < 14; ++n) {
        if (n > 0) factorial *= double(n);
        c[size_t(n)] = 1.0 / factorial;
    }
    return c;
}();
constexpr auto kInverseOdds = [] {
    std::array<double, 12> c{};
    for (int k = 0; k < 12; ++k) c[size_t(k)] = 1.0 / double(2 * k + 1);
    return c;
}();

/// 2^z for a double z within [-160, 160]: 2^k times a Taylor series of e^(f ln 2), |f| <= 1/2, whose
/// first left-out term is below 2^-57.
double exp2Double(double z) {
    double k = z < 0.0 ? -double(int64_t(0.5 - z)) : double(int64_t(z + 0.5)); // nearest integer
    double f = (z - k) * kLn2;
    double p = kInverseFactorials[13];
    for (int n = 12; n >= 0; --n) p = p * f + kInverseFactorials[size_t(n)];
    return scaleByPowerOfTwo(p, int(k));
}

/// log2 of a positive, finite double: its exponent plus 2/ln2 * atanh((m - 1) / (m + 1)) for a
/// mantissa m in [sqrt(1/2), sqrt(2)), where |(m - 1) / (m + 1)| <= 0.1716.
double log2Double(double x) {
    uint64_t bits = bitCast<uint64_t>(x);
    int e = int((bits >> 52) & 0x7ffu) - 1023;
    double m = bitCast<double>((bits & 0xfffffffffffffull) | (uint64_t(1023) << 52));
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    double s = (m - 1.0) / (m + 1.0), s2 = s * s;
    double p = kInverseOdds[11];
    for (int k = 10; k >= 0; --k) p = p * s2 + kInverseOdds[size_t(k)];
    return double(e) + 2.0 * s * p / kLn2;
}

/// True when y is an odd integer (every float of 2^24 or more is even).
bool isOddInteger(float y) {
    if (!(y > -16777216.0f && y < 16777216.0f)) return false;
    int64_t n = int64_t(y);
    return float(n) == y && (n & 1) != 0;
}
bool isInteger(float y) {
    if (!(y > -16777216.0f && y < 16777216.0f)) return !isNaN(y) && !isInfinite(y);
    return float(int64_t(y)) == y;
}

} // namespace

float PortableMath::sin(float radians) {
    if (isNaN(radians) || isInfinite(radians)) return kNaN;
    if (radians == 0.0f) return radians; // keeps the sign of zero
    return float(sinOfReduced(reduce(radians), 0));
}

float PortableMath::cos(float radians) {
    if (isNaN(radians) || isInfinite(radians)) return kNaN;
    return float(sinOfReduced(reduce(radians), 1));
}

void PortableMath::sinCos(float radians, float& sine, float& cosine) {
    if (isNaN(radians) || isInfinite(radians)) {
        sine = cosine = kNaN;
        return;
    }
    double s, c;
    sinCosReduced(reduce(radians), s, c);
    sine = radians == 0.0f ? radians : float(s);
    cosine = float(c);
}

float PortableMath::atan2(float y, float x) {
    if (isNaN(x) || isNaN(y)) return kNaN;
    double ay = absolute(double(y)), ax = absolute(double(x));
    double angle;
    if (ay == 0.0) {
        angle = signBit(x) ? kPi : 0.0; // atan2(±0, -0) is ±pi, atan2(±0, +0) is ±0
    } else if (isInfinite(x) && isInfinite(y)) {
        angle = signBit(x) ? 3.0 * kPi / 4.0 : kPi / 4.0;
    } else if (isInfinite(x) || ay <= ax) {
        angle = isInfinite(x) ? 0.0 : atanUnit(ay / ax);
        if (signBit(x)) angle = kPi - angle;
    } else {
        angle = isInfinite(y) || ax == 0.0 ? kHalfPi : kHalfPi - atanUnit(ax / ay);
        if (signBit(x)) angle = kPi - angle;
    }
    return withSignOf(float(angle), y);
}

float PortableMath::exp2(float x) {
    if (isNaN(x)) return kNaN;
    if (x >= 128.0f) return kInfinity;
    if (x < -151.0f) return 0.0f;
    return float(exp2Double(double(x)));
}

float PortableMath::pow(float base, float exponent) {
    if (exponent == 0.0f || base == 1.0f) return 1.0f;
    if (isNaN(base) || isNaN(exponent)) return kNaN;
    bool oddPower = isOddInteger(exponent);
    if (base == 0.0f) {
        float magnitude = exponent < 0.0f ? kInfinity : 0.0f;
        return oddPower ? withSignOf(magnitude, base) : magnitude;
    }
    if (isInfinite(exponent)) {
        double b = absolute(double(base));
        if (b == 1.0) return 1.0f;
        return (b < 1.0) == (exponent < 0.0f) ? kInfinity : 0.0f;
    }
    if (isInfinite(base)) {
        float magnitude = exponent < 0.0f ? 0.0f : kInfinity;
        return oddPower && base < 0.0f ? -magnitude : magnitude;
    }
    if (base < 0.0f && !isInteger(exponent)) return kNaN;
    double z = double(exponent) * log2Double(absolute(double(base)));
    float magnitude = z >= 129.0 ? kInfinity : z < -152.0 ? 0.0f : float(exp2Double(z));
    return base < 0.0f && oddPower ? -magnitude : magnitude;
}

} // namespace engine
