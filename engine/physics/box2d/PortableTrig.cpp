#include "engine/physics/box2d/PortableTrig.h"

#include "engine/base/PortableMath.h"

#include <cstdint>
#include <cstring>

using engine::PortableMath;

namespace {

/// Box2D turns a body by asking for the sine, then the cosine, of one angle: both come from one
/// sinCos, and the cosine is kept for the call that follows. The results are those of sin and cos.
struct LastTurn {
    uint32_t angleBits = 0x7fc00000u; // a NaN: matches no angle's bits at first
    float cosine = 0.0f;
};
thread_local LastTurn lastTurn;

uint32_t bitsOf(float x) {
    uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

} // namespace

extern "C" float qf_box2d_sinf(float radians) {
    float sine = 0.0f;
    PortableMath::sinCos(radians, sine, lastTurn.cosine);
    lastTurn.angleBits = bitsOf(radians);
    return sine;
}

extern "C" float qf_box2d_cosf(float radians) {
    if (bitsOf(radians) == lastTurn.angleBits) return lastTurn.cosine;
    return PortableMath::cos(radians);
}

extern "C" float qf_box2d_atan2f(float y, float x) {
    return PortableMath::atan2(y, x);
}
