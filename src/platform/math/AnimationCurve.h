#pragma once
// Keyframed curves evaluated like a mobile engine's animation curves: cubic Hermite
// between keys with tangents in value per second, held flat outside the keys.

#include <vector>

namespace Nuvra::Platform {

struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    /// Slope arriving at the key; infinite makes the segment before it a step.
    float InTangent = 0.0f;
    /// Slope leaving the key; infinite makes the segment after it a step.
    float OutTangent = 0.0f;

    Keyframe() = default;
    Keyframe(float time, float value) : Time(time), Value(value) {}
    Keyframe(float time, float value, float inTangent, float outTangent)
        : Time(time), Value(value), InTangent(inTangent), OutTangent(outTangent) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys are sorted by time; keys with a time already taken or not finite are dropped.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line through both points (one key when t0 == t1).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    /// Flat tangents at both points: slow out, slow in.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    /// 0 without keys, the end key's value outside the keys. Does not allocate.
    float Evaluate(float time) const;

    /// Inserts in time order and returns its index, or -1 when the time is taken or not finite.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    int Length() const { return static_cast<int>(keys_.size()); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace Nuvra::Platform
