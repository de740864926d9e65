#pragma once
// The faces the interface draws with come from the system's font packages,
// found through fontconfig; the page, which has no fontconfig, packs the same
// files when it is built (cmake/RolvexWebPage.cmake asks fc-match the same
// patterns) and finds them where it packed them.

#include <filesystem>
#include <string_view>

#include "platform/ui/Text.h"

namespace Nuvra::Platform::Desktop {

/// What a face is asked for: a fontconfig pattern, and the Debian package that holds it.
struct FaceSource {
    std::string_view pattern;
    std::string_view package;
};

constexpr FaceSource SourceOf(FontFace face) {
    switch (face) {
        case FontFace::Display: return {"Comfortaa:bold", "fonts-comfortaa"};
        // The TrueType build of the icons, the file the page packs, not the OpenType one beside it.
        case FontFace::Icons: return {"FontAwesome:fontformat=TrueType", "fonts-font-awesome"};
        // The phone's own screens: its system face, not the game's bold one.
        case FontFace::System: return {"DejaVu Sans:style=Book", "fonts-dejavu-core"};
        case FontFace::Ui: break;
    }
    return {"DejaVu Sans:bold", "fonts-dejavu-core"};
}

/// The font file of `face`; empty when its font is not installed.
std::filesystem::path FaceFile(FontFace face);

/// The file fontconfig matches to `pattern`, only when it is of the pattern's family:
/// the stand-in fontconfig offers for a missing family is no match. Native builds only.
std::filesystem::path MatchFontFile(std::string_view pattern);

}  // namespace Nuvra::Platform::Desktop
