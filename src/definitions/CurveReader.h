#pragma once
// Animation curves as the designer files write them: a list of keys
// [time, value] or [time, value, inTangent, outTangent], times increasing.

#include "platform/json/JsonReader.h"
#include "platform/math/AnimationCurve.h"

namespace Nuvra::Games::Rolvex {

/// Reads the curve at `node`; a fault is recorded on the node's reader and an empty curve comes back.
Nuvra::Platform::AnimationCurve ReadAnimationCurve(const Nuvra::Platform::JsonNode& node);

}  // namespace Nuvra::Games::Rolvex
