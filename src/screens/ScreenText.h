#pragma once
// Numbers as the screens show them: plain decimal, no grouping, written
// without the heap (a stack buffer, and a string short enough to stay in its
// own small buffer).

#include <cstdint>
#include <cstdio>

#include "platform/ui/Text.h"

namespace Nuvra::Games::Rolvex {

/// Writes `prefix` and `value` into `text`; nothing when there is no text.
inline void WriteNumber(Nuvra::Platform::Text* text, std::int64_t value, const char* prefix = "") {
    if (text == nullptr) return;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%lld", prefix, static_cast<long long>(value));
    text->SetContent(buffer);
}

}  // namespace Nuvra::Games::Rolvex
