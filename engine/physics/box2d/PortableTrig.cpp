#include "engine/physics/box2d/PortableTrig.h"

#include "engine/base/PortableMath.h"

using engine::PortableMath;

extern "C" float qf_box2d_sinf(float radians) {
    return PortableMath::sin(radians);
}

extern "C" float qf_box2d_cosf(float radians) {
    return PortableMath::cos(radians);
}

extern "C" float qf_box2d_atan2f(float y, float x) {
    return PortableMath::atan2(y, x);
}
