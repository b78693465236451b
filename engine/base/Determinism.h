#pragma once
// The name of the arithmetic this build's runs are computed with.

namespace engine {

/// Builds of one profile compute every frame of a seeded run to the same bits, whatever the compiler,
/// standard library or CPU: IEEE 754 single and double precision, nothing fused or reordered (the
/// build refuses fast-math options), and the same results from the maths library. Replays say which
/// profile recorded them; every build of that profile plays them.
#if defined(__EMSCRIPTEN__)
inline constexpr const char* DETERMINISM_PROFILE = "ieee754-unfused, musl maths";
#elif defined(__GLIBC__)
inline constexpr const char* DETERMINISM_PROFILE = "ieee754-unfused, glibc maths";
#else
inline constexpr const char* DETERMINISM_PROFILE = "ieee754-unfused, native maths";
#endif

} // namespace engine
