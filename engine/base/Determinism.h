#pragma once
// The name of the arithmetic this build's runs are computed with.

namespace engine {

/// Builds of one profile compute every frame of a seeded run to the same bits, whatever the compiler,
/// standard library or CPU: IEEE 754 single and double precision with nothing fused or reordered (the
/// build refuses fast-math options), and the engine's own maths functions (PortableMath) instead of
/// the platform's. Replays say which profile recorded them; every build of that profile plays them.
/// A change to either rule, or to PortableMath's results, is a new profile.
inline constexpr const char* DETERMINISM_PROFILE = "ieee754-unfused, portable maths 1";

} // namespace engine
