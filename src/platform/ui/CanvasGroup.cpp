/*
 * Stores the group settings as given; canvases and buttons read them when they next update.
 */
#include "platform/ui/CanvasGroup.h"

namespace Nuvra::Platform {

void CanvasGroup::SetAlpha(float alpha) { alpha_ = alpha; }
void CanvasGroup::SetInteractable(bool interactable) { interactable_ = interactable; }
void CanvasGroup::SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }

}  // namespace Nuvra::Platform
