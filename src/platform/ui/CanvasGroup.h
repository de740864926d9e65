#pragma once
// Settings shared by a UI object and everything below it: a transparency
// multiplied into every graphic, and whether its controls take input.

#include "platform/core/Component.h"

namespace Nuvra::Platform {

class CanvasGroup : public Behaviour {
public:
    /// Multiplies the alpha of every graphic below; kept as set, clamped when drawn.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    /// Whether the controls below react to the pointer.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Whether the objects below can be hit by the pointer at all.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace Nuvra::Platform
