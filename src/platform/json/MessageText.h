#pragma once
// Text for one-line messages about data files: whatever a file holds comes out as
// printable ASCII, shortened when long.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace Nuvra::Platform {

// Collects text up to a limit; past it, the text is cut where a piece ended and
// ends in "...". Pieces are never split, so an escape sequence stays whole.
class ShortText {
public:
    explicit ShortText(std::size_t limit) : limit_(limit) {}

    /// Past the limit: further pieces are dropped.
    bool Full() const { return text_.size() > limit_; }
    void Put(std::string_view piece) {
        if (Full()) return;
        text_.append(piece.substr(0, limit_ + 1 - text_.size()));
        if (text_.size() + 3 <= limit_) cut_ = text_.size();
    }
    void Put(char c) { Put(std::string_view(&c, 1)); }
    /// The text, cut and ending in "..." when it went past the limit.
    std::string Take() {
        if (Full()) {
            text_.resize(cut_);
            text_ += "...";
        }
        return std::move(text_);
    }

private:
    std::size_t limit_;
    std::string text_;
    std::size_t cut_ = 0;
};

/// Puts `text` as a JSON string literal in plain ASCII: control characters and every
/// non-ASCII character escaped, broken UTF-8 as U+FFFD.
void PutQuoted(ShortText& out, std::string_view text);
/// `text` with every byte that is not printable ASCII written as \xNN, shortened to `limit`.
std::string PlainText(std::string_view text, std::size_t limit);

}  // namespace Nuvra::Platform
