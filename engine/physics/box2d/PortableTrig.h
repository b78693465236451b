#pragma once
// Forced into every file compiled against Box2D (cmake/Box2d.cmake): its sinf, cosf and atan2f
// become the engine's portable maths, so bodies turn to the same bits on every build. The maths
// headers are read first, so their own declarations keep the real names.

#include <math.h>
#ifdef __cplusplus
#include <cmath>
extern "C" {
#endif

/// engine::PortableMath::sin.
float qf_box2d_sinf(float radians);
/// engine::PortableMath::cos.
float qf_box2d_cosf(float radians);
/// engine::PortableMath::atan2.
float qf_box2d_atan2f(float y, float x);

#ifdef __cplusplus
}
#endif

#define sinf qf_box2d_sinf
#define cosf qf_box2d_cosf
#define atan2f qf_box2d_atan2f
