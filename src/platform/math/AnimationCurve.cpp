/*
 * Builds keyframed curves and samples them with cubic Hermite segments. The constructor, and
 * through it the factory functions, passes every key to AddKey, which keeps the times finite,
 * unique and ascending. Evaluate relies on that order for its binary search and on the uniqueness
 * for a segment length that is never zero.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Nuvra::Platform {
namespace {

bool EarlierThan(const Keyframe& key, float time) { return key.Time < time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    keys_.reserve(keys.size());
    // Of several keys with the same time, the first one in the input wins.
    for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope below.
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({Keyframe(timeStart, valueStart, slope, slope), Keyframe(timeEnd, valueEnd, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
    // Zero tangents leave only the value terms: from (0, 0) to (1, 1), time 0.25 gives 0.15625.
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return Linear(timeStart, value, timeEnd, value);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.Time)) return -1;
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.Time, EarlierThan);
    if (at != keys_.end() && at->Time == key.Time) return -1;
    // Taken before the insert, which may reallocate and invalidate the iterator.
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // Written so that NaN lands on the first key instead of an out-of-range segment.
    if (!(time > keys_.front().Time)) return keys_.front().Value;
    // Also guarantees that the search below finds a key, so right is never end().
    if (time >= keys_.back().Time) return keys_.back().Value;

    // First key strictly after `time`; it has a predecessor because time > the first key.
    const auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                        [](float t, const Keyframe& key) { return t < key.Time; });
    const Keyframe& k0 = *(right - 1);
    const Keyframe& k1 = *right;
    // A step holds the left value until the next key's time. Testing first keeps infinity out of
    // the sum, where infinity times a zero weight would give NaN.
    if (std::isinf(k0.OutTangent) || std::isinf(k1.InTangent)) return k0.Value;

    const float dt = k1.Time - k0.Time;
    const float s = (time - k0.Time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time; the Hermite basis wants them per segment.
    return h00 * k0.Value + h10 * k0.OutTangent * dt + h01 * k1.Value + h11 * k1.InTangent * dt;
}

}  // namespace Nuvra::Platform
