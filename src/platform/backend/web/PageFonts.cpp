// The page's faces: packed into its data under /fonts when it was built (cmake/RolvexWebPage.cmake).

#include "platform/backend/desktop/SystemFonts.h"

namespace Nuvra::Platform::Desktop {

std::filesystem::path FaceFile(FontFace face) {
    switch (face) {
        case FontFace::Display: return "/fonts/display.ttf";
        case FontFace::Icons: return "/fonts/icons.ttf";
        case FontFace::System: return "/fonts/system.ttf";
        case FontFace::Ui: break;
    }
    return "/fonts/interface.ttf";
}

}  // namespace Nuvra::Platform::Desktop
