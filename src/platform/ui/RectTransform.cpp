#include "platform/ui/RectTransform.h"

namespace Nuvra::Platform {

void RectTransform::SetAnchorMin(const glm::vec2& anchor) { anchorMin_ = anchor; }
void RectTransform::SetAnchorMax(const glm::vec2& anchor) { anchorMax_ = anchor; }
void RectTransform::SetPivot(const glm::vec2& pivot) { pivot_ = pivot; }
void RectTransform::SetAnchoredPosition(const glm::vec2& position) { anchoredPosition_ = position; }
void RectTransform::SetSizeDelta(const glm::vec2& size) { sizeDelta_ = size; }

}  // namespace Nuvra::Platform
