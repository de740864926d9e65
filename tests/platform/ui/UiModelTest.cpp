/*
 * Checks UI components built in code on a headless engine: the kinds of graphic found through
 * their shared base, and the state a component has before anything is set on it. Both tests build
 * their own objects and read the components straight back, with no canvas, frame or input
 * involved.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;

namespace {

// Asks for construction without arguments, which an abstract class and one with no accessible
// default constructor both fail.
static_assert(!std::is_constructible_v<Graphic>, "a graphic is always an image, a text or another kind");

class UiModelTest : public RolvexTest::HeadlessFixture {};

TEST_F(UiModelTest, EveryGraphicKindIsFoundAndTintedThroughTheBase) {
    GameObject* image = GameObject::Create("image");
    image->AddComponent<RectTransform>();
    Image* picture = image->AddComponent<Image>();
    GameObject* label = GameObject::Create("label");
    Text* text = label->AddComponent<Text>();

    ASSERT_EQ(image->GetComponent<Graphic>(), picture) << "found past a component of another type";
    ASSERT_EQ(label->GetComponent<Graphic>(), text);
    // Written through the base pointer and read back through the Text pointer. The image is then
    // checked to be still white, which would fail if the two shared one colour.
    label->GetComponent<Graphic>()->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(text->Color(), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(picture->Color(), Color(1.0f)) << "each graphic has its own colour";
}

TEST_F(UiModelTest, FreshElementsAreOpaqueCentredAndTakeInput) {
    GameObject* panel = GameObject::Create("panel");
    const auto* rect = panel->AddComponent<RectTransform>();
    const auto* group = panel->AddComponent<CanvasGroup>();
    const auto* image = panel->AddComponent<Image>();
    EXPECT_EQ(image->Color(), Color(1.0f)) << "opaque white draws the sprite as it is";
    EXPECT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->Interactable());
    EXPECT_TRUE(group->BlocksRaycasts());
    EXPECT_EQ(rect->AnchorMin(), glm::vec2(0.5f));
    EXPECT_EQ(rect->AnchorMax(), glm::vec2(0.5f));
    EXPECT_EQ(rect->Pivot(), glm::vec2(0.5f));
    EXPECT_EQ(rect->AnchoredPosition(), glm::vec2(0.0f));
    EXPECT_GT(rect->SizeDelta().x, 0.0f) << "a fresh element has an area to hit and draw";
    EXPECT_GT(rect->SizeDelta().y, 0.0f);
}

}  // namespace
