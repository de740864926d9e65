// The canvas base: each concrete canvas is the scene singleton of its own type.

#include <gtest/gtest.h>

#include "foundation/ui/NuvraCanvas.h"
#include "platform/core/GameObject.h"
#include "support/HeadlessFixture.h"

namespace {

// Checks that adding a canvas component makes it the Instance of its concrete type and that
// immediate destruction clears it. Both empty classes pass themselves to the base template, which
// gives each its own instantiation, so creating one must leave the other's Instance null.
class MenuCanvas final : public Nuvra::UI::NuvraCanvas<MenuCanvas> {};
class OtherCanvas final : public Nuvra::UI::NuvraCanvas<OtherCanvas> {};

class NuvraCanvasTest : public RolvexTest::HeadlessFixture {};

TEST_F(NuvraCanvasTest, ACanvasIsReachedThroughItsOwnTypeUntilItIsDestroyed) {
    EXPECT_EQ(MenuCanvas::Instance(), nullptr);
    auto* canvas = Nuvra::Platform::GameObject::Create("canvas")->AddComponent<MenuCanvas>();
    EXPECT_EQ(MenuCanvas::Instance(), canvas);
    EXPECT_EQ(OtherCanvas::Instance(), nullptr) << "one registration per concrete canvas";
    Nuvra::Platform::GameObject::DestroyImmediate(&canvas->GetGameObject());
    EXPECT_EQ(MenuCanvas::Instance(), nullptr);
}

}  // namespace
