#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>

// Fused multiply-add would change the last bit on some targets and break replays.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace Nuvra::Platform {
namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// A 24-bit draw fills a float mantissa exactly; dividing by its maximum makes 1 reachable.
constexpr std::uint32_t kValueMax = (1u << 24) - 1u;

// Products of floats are exact in double, so the sum rounds the same everywhere.
double LengthSquared(const glm::vec3& p) {
    const double x = p.x, y = p.y, z = p.z;
    return x * x + y * y + z * z;
}

}  // namespace

RandomSource::RandomSource(std::uint64_t seed) : state_{} { InitState(seed); }

void RandomSource::InitState(std::uint64_t seed) {
    // SplitMix64 spreads nearby seeds (0, 1, 2...) into unrelated streams.
    std::uint64_t x = seed;
    const std::uint64_t a = SplitMix64(x);
    const std::uint64_t b = SplitMix64(x);
    state_[0] = static_cast<std::uint32_t>(a);
    state_[1] = static_cast<std::uint32_t>(a >> 32);
    state_[2] = static_cast<std::uint32_t>(b);
    state_[3] = static_cast<std::uint32_t>(b >> 32);
    if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0u) state_[0] = 1u;
}

std::uint32_t RandomSource::NextUInt32() {
    const std::uint32_t result = Rotl(state_[1] * 5u, 7) * 9u;
    const std::uint32_t t = state_[1] << 9;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 11);
    return result;
}

float RandomSource::Value() {
    const std::uint32_t k = NextUInt32() >> 8;
    return static_cast<float>(k) / static_cast<float>(kValueMax);
}

float RandomSource::Range(float a, float b) {
    const std::uint32_t k = NextUInt32() >> 8;
    if (k == 0u) return a;
    if (k == kValueMax) return b;
    // The ends are returned exactly above; the clamp keeps rounding from stepping past them.
    const double t = static_cast<double>(k) / static_cast<double>(kValueMax);
    const double v = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * t;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    return std::clamp(static_cast<float>(v), lo, hi);
}

int RandomSource::Range(int a, int b) {
    if (b <= a) return a;
    const std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift with rejection (Lemire): unbiased and one draw almost always.
    std::uint64_t m = static_cast<std::uint64_t>(NextUInt32()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(m);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<std::uint64_t>(NextUInt32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(m >> 32));
}

glm::vec3 RandomSource::InsideUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (LengthSquared(p) <= 1.0) return p;
    }
}

glm::vec3 RandomSource::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        const double lengthSquared = LengthSquared(p);
        // Points near the centre lose precision when scaled up; draw again.
        if (lengthSquared <= 1.0 && lengthSquared > 1e-4) {
            const double length = std::sqrt(lengthSquared);
            return glm::vec3(static_cast<float>(p.x / length), static_cast<float>(p.y / length),
                             static_cast<float>(p.z / length));
        }
    }
}

RandomSource& Random::Shared() {
    static RandomSource source(0);
    return source;
}

void Random::InitState(std::uint64_t seed) { Shared().InitState(seed); }
float Random::Value() { return Shared().Value(); }
float Random::Range(float a, float b) { return Shared().Range(a, b); }
int Random::Range(int a, int b) { return Shared().Range(a, b); }
glm::vec3 Random::InsideUnitSphere() { return Shared().InsideUnitSphere(); }
glm::vec3 Random::OnUnitSphere() { return Shared().OnUnitSphere(); }

}  // namespace Nuvra::Platform
