#pragma once
// The shape every tween kind shares: a from-value and a to-value of one type.
// Kinds add their target and write the blend into it.

#include "foundation/ui/tween/Tweener.h"

namespace Nuvra::UI {

template <typename Value>
class TweenerFromTo : public Tweener {
public:
    void SetFrom(const Value& value) { _from = value; }
    void SetTo(const Value& value) { _to = value; }

protected:
    Value _from{};
    Value _to{};
};

}  // namespace Nuvra::UI
