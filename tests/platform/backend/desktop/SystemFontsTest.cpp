// The interface's faces are the system packages' fonts, as fontconfig finds them.

#include "platform/backend/desktop/SystemFonts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/backend/desktop/FaceFiles.h"

using namespace Nuvra::Platform;
using namespace Nuvra::Platform::Desktop;

namespace {

// Resolves each interface face through fontconfig and checks which file comes back, then asks for
// families that must match nothing.
TEST(SystemFontsTest, EachFaceIsTheFileOfItsPackageInTheStyleAsked) {
    const struct {
        FontFace face;
        const char* file;  // what the Debian package names it
    } cases[] = {{FontFace::Ui, "DejaVuSans-Bold.ttf"},
                 {FontFace::Display, "Comfortaa-Bold.ttf"},
                 {FontFace::Icons, "fontawesome-webfont.ttf"}};
    for (const auto& test : cases) {
        const std::filesystem::path file = RolvexTest::FaceFile(test.face);
        // Only the file name is compared, as the folder may differ between systems.
        EXPECT_EQ(file.filename(), test.file) << SourceOf(test.face).pattern;
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }
}

// Fontconfig's own matching returns the closest font it has for an unknown family, so the helper
// has to turn such a substitute into an empty path.
TEST(SystemFontsTest, AFamilyThatIsNotInstalledMatchesNothingRatherThanAStandIn) {
    EXPECT_EQ(RolvexTest::MatchFontFile("Rolvex No Such Face:bold"), std::filesystem::path());
    EXPECT_EQ(RolvexTest::MatchFontFile(""), std::filesystem::path()) << "no family asked";
    EXPECT_EQ(RolvexTest::MatchFontFile("dejavu sans:bold").filename(), "DejaVuSans-Bold.ttf")
        << "family names ignore case";
}

}  // namespace
