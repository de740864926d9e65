#pragma once
// The faces' files for tests. Fontconfig keeps what it loads on first use until the process
// ends (FcFini is not ours to call: librsvg's text layout may hold its configuration), which
// the leak checker of a sanitizer build would report as ours.

#include <filesystem>
#include <string_view>

#include "platform/backend/desktop/SystemFonts.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace RolvexTest {

inline std::filesystem::path MatchFontFile(std::string_view pattern) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler fontconfigState;
#endif
    return Nuvra::Platform::Desktop::MatchFontFile(pattern);
}

inline std::filesystem::path FaceFile(Nuvra::Platform::FontFace face) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler fontconfigState;
#endif
    return Nuvra::Platform::Desktop::FaceFile(face);
}

}  // namespace RolvexTest
