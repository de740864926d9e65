#pragma once
// Seedable random numbers that give the same draws with every standard library:
// our own generator (xoshiro128**) and our own mapping to ranges, no std:: distributions.

#include <cstdint>

#include <glm/vec3.hpp>

namespace Nuvra::Platform {

/// One stream of draws. Copying it copies its position in the stream.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0);

    /// Restarts the stream; the same seed gives the same draws.
    void InitState(std::uint64_t seed);

    /// The raw 32-bit draw the others are built from.
    std::uint32_t NextUInt32();
    /// Uniform in [0, 1]; both ends can be drawn.
    float Value();
    /// Uniform between a and b, both included (either order).
    float Range(float a, float b);
    /// Uniform in [a, b), never b; a when b <= a.
    int Range(int a, int b);
    /// A point in or on the unit ball.
    glm::vec3 InsideUnitSphere();
    /// A direction of length 1.
    glm::vec3 OnUnitSphere();

private:
    std::uint32_t state_[4];
};

/// The game's shared stream (main thread only). Seeded with 0 until InitState.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static float Value();
    static float Range(float a, float b);
    static int Range(int a, int b);
    static glm::vec3 InsideUnitSphere();
    static glm::vec3 OnUnitSphere();
    /// The stream behind the static calls.
    static RandomSource& Shared();
};

}  // namespace Nuvra::Platform
