#include "definitions/CurveReader.h"

#include <vector>

namespace Nuvra::Games::Rolvex {

using Nuvra::Platform::AnimationCurve;
using Nuvra::Platform::JsonNode;
using Nuvra::Platform::Keyframe;

namespace {

// The game's curves run over a run's progress or a tween's share of its duration, from 0;
// a larger time is a slip. Values and tangents get the bound of the geometry they drive.
constexpr float kMaxKeyTime = 1.0e4f;
constexpr float kMaxKeyValue = 1.0e6f;

}  // namespace

AnimationCurve ReadAnimationCurve(const JsonNode& node) {
    std::vector<Keyframe> keys;
    if (!node.ExpectArray(1)) return AnimationCurve(keys);
    for (std::size_t i = 0; i < node.Size(); ++i) {
        const JsonNode key = node.Element(i);
        if (!key.ExpectArray(2, 4) || key.Size() == 3) {
            if (key.Ok()) key.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
            return AnimationCurve(keys);
        }
        const float time = key.Element(0).NumberIn(0.0f, kMaxKeyTime);
        const float value = key.Element(1).NumberIn(-kMaxKeyValue, kMaxKeyValue);
        const float in = key.Size() == 4 ? key.Element(2).NumberIn(-kMaxKeyValue, kMaxKeyValue) : 0.0f;
        const float out = key.Size() == 4 ? key.Element(3).NumberIn(-kMaxKeyValue, kMaxKeyValue) : 0.0f;
        if (!keys.empty() && time <= keys.back().Time) {
            key.Element(0).Fail("expected key times in increasing order");
            return AnimationCurve(keys);
        }
        keys.emplace_back(time, value, in, out);
    }
    return AnimationCurve(keys);
}

}  // namespace Nuvra::Games::Rolvex
