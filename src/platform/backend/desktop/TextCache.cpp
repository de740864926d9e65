#include "platform/backend/desktop/TextCache.h"

#include <algorithm>

namespace Nuvra::Platform::Desktop {

TextCache::TextCache(TextRasterizer& rasterizer, std::size_t budget)
    : rasterizer_(rasterizer), budget_(std::max<std::size_t>(budget, 1)) {
    // Room for a frame that shows twice the budget before anything is reallocated.
    entries_.reserve(budget_ * 2);
}

TextCache::~TextCache() { Clear(); }

void TextCache::BeginFrame() {
    ++frame_;
    while (entries_.size() > budget_) {
        const auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.lastUsed < b.lastUsed;
        });
        Evict(static_cast<std::size_t>(oldest - entries_.begin()));
    }
}

bool TextCache::Find(std::string_view text, int pixelSize, TextTexture& texture) {
    for (Entry& entry : entries_) {
        if (entry.pixelSize != pixelSize || entry.text != text) continue;
        entry.lastUsed = frame_;
        texture = entry.texture;
        return entry.drawable;
    }
    Entry* entry = Replaceable();
    if (entry == nullptr) entry = &entries_.emplace_back();
    entry->text.assign(text);
    entry->pixelSize = pixelSize;
    entry->lastUsed = frame_;
    entry->drawable = rasterizer_.Render(text, pixelSize, entry->texture);
    texture = entry->texture;
    return entry->drawable;
}

// The least recently used entry when the cache is full and one is free to go; null to add one.
TextCache::Entry* TextCache::Replaceable() {
    if (entries_.size() < budget_) return nullptr;
    Entry* oldest = nullptr;
    for (Entry& entry : entries_) {
        if (entry.lastUsed == frame_) continue;
        if (oldest == nullptr || entry.lastUsed < oldest->lastUsed) oldest = &entry;
    }
    return oldest;
}

void TextCache::Evict(std::size_t index) {
    rasterizer_.Release(entries_[index].texture);
    // Order does not matter; swapping with the last keeps the removal cheap.
    if (index + 1 != entries_.size()) std::swap(entries_[index], entries_.back());
    entries_.pop_back();
}

void TextCache::Clear() {
    for (Entry& entry : entries_) rasterizer_.Release(entry.texture);
    entries_.clear();
}

}  // namespace Nuvra::Platform::Desktop
