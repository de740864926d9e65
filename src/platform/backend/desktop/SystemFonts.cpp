/*
 * Turns a fontconfig pattern into a font file path: the pattern is parsed, filled in by the
 * substitutions, matched, and the match kept only when it carries the family asked for.
 */
#include "platform/backend/desktop/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <string>

namespace Nuvra::Platform::Desktop {
namespace {

// Any of the match's family names (fontconfig lists translations too) against the one asked for.
bool OfFamily(FcPattern* match, const FcChar8* family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, family) == 0) return true;
    }
    return false;
}

}  // namespace

std::filesystem::path MatchFontFile(std::string_view pattern) {
    const std::string text(pattern);
    FcPattern* asked = FcNameParse(reinterpret_cast<const FcChar8*>(text.c_str()));
    if (asked == nullptr) return {};
    // Both substitutions must run before FcFontMatch, which expects a completed pattern. They
    // change `asked` itself, so the family compared below is the first one after them.
    FcConfigSubstitute(nullptr, asked, FcMatchPattern);
    FcDefaultSubstitute(asked);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, asked, &result);
    std::filesystem::path file;
    FcChar8* family = nullptr;
    FcChar8* path = nullptr;
    if (match != nullptr && FcPatternGetString(asked, FC_FAMILY, 0, &family) == FcResultMatch &&
        OfFamily(match, family) && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        // The string belongs to `match`, so it is copied into the path before the pattern is
        // destroyed.
        file = reinterpret_cast<const char*>(path);
    }
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(asked);
    return file;
}

std::filesystem::path FaceFile(FontFace face) { return MatchFontFile(SourceOf(face).pattern); }

}  // namespace Nuvra::Platform::Desktop
