// The main menu's view of the real scene: every hero stands between the menu's
// top block (title, best, daily gift) and its PLAY button at a phone's two
// shapes and in landscape, and however the ring is filled no gem sits between
// the lens and the hero.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "economy/PlayerSelection.h"
#include "gameplay/GameManager.h"
#include "gameplay/PathElement.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "platform/StorageTestSupport.h"
#include "platform/core/Find.h"
#include "platform/core/Scene.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "screens/GameCanvas.h"
#include "screens/PanelMainMenu.h"
#include "support/HeadlessFixture.h"

namespace RolvexTest {
namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::MeshRenderer;
using Nuvra::Platform::Transform;

// A window size in whole pixels. Project takes it as an argument, so a point can be tested against
// a window other than the one the screen is set to.
struct Window {
    int width;
    int height;
};
// Width over height is 0.5625, about 0.46 and about 1.78, so a change of camera or menu layout is
// tried on narrow and wide views alike. Both tests loop over this table.
constexpr Window Windows[] = {{540, 960}, {1080, 2340}, {1920, 1080}};

// Searches depth first, the root itself included, and returns the first match in child order, so a
// name used twice yields the earlier branch. It does not look at whether an object is active. The
// result is nullptr when nothing matches.
GameObject* FindChild(Transform& root, std::string_view name) {
    if (root.GetGameObject().Name() == name) return &root.GetGameObject();
    for (std::size_t i = 0; i < root.ChildCount(); ++i) {
        if (GameObject* found = FindChild(*root.GetChild(i), name)) return found;
    }
    return nullptr;
}

// Points on the surface of a unit mesh (Mesh.h), enough to bound what it draws.
std::vector<glm::vec3> SurfaceOf(Nuvra::Platform::MeshShape mesh) {
    using Nuvra::Platform::MeshShape;
    // Sixteen points lie 22.5 degrees apart. Halfway between two of them the true circle reaches
    // less than 2% of its radius further out than the straight edge joining them.
    constexpr int Around = 16;
    std::vector<glm::vec3> points;
    // The height y is measured from the centre, so the same helper draws the rims of a cylinder
    // and the rings of a ball that sits off the origin.
    const auto circle = [&points](float y, float radius, const glm::vec3& centre = glm::vec3(0.0f)) {
        for (int i = 0; i < Around; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / Around;
            points.push_back(centre + glm::vec3(radius * std::cos(a), y, radius * std::sin(a)));
        }
    };
    // Nine rings run from latitude -90 to +90 degrees: ring 0 is the bottom pole, ring 4 the
    // equator, ring 8 the top. At the poles the sixteen points all but coincide, which does no
    // harm to a bound.
    const auto ball = [&circle](const glm::vec3& centre, float radius) {
        for (int ring = 0; ring <= 8; ++ring) {
            const float b = 3.1415927f * (static_cast<float>(ring) / 8.0f - 0.5f);
            circle(radius * std::sin(b), radius * std::cos(b), centre);
        }
    };
    // Straight sides need no points of their own. In front of the lens a straight edge projects to
    // a straight edge, so the rims or corners at its ends already bound it on screen.
    switch (mesh) {
        case MeshShape::Box:
            for (int c = 0; c < 8; ++c) {
                // The bits of c pick the sign of each axis: c = 5 is binary 101 and gives (0.5,
                // -0.5, 0.5).
                points.emplace_back((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f);
            }
            break;
        case MeshShape::Sphere: ball(glm::vec3(0.0f), 0.5f); break;
        case MeshShape::Cylinder:
            circle(-0.5f, 0.5f);
            circle(0.5f, 0.5f);
            break;
        case MeshShape::Cone:
            circle(-0.5f, 0.5f);
            points.emplace_back(0.0f, 0.5f, 0.0f);
            break;
        case MeshShape::Capsule:
            // Two balls of radius 0.25 centred at y = 0.25 and y = -0.25 span -0.5 to 0.5 in
            // height but only -0.25 to 0.25 across.
            ball({0.0f, 0.25f, 0.0f}, 0.25f);
            ball({0.0f, -0.25f, 0.0f}, 0.25f);
            break;
        case MeshShape::Torus:
            // The tube has radius 0.15 around a circle of radius 0.35, so its outermost ring is at
            // 0.35 + 0.15 = 0.5 and its top and bottom rings lie at y = 0.15 and -0.15.
            for (const float y : {-0.15f, 0.0f, 0.15f}) circle(y, y == 0.0f ? 0.5f : 0.35f);
            break;
        case MeshShape::Plane:
            for (int c = 0; c < 4; ++c) points.emplace_back((c & 1) ? 0.5f : -0.5f, 0.0f, (c & 2) ? 0.5f : -0.5f);
            break;
        case MeshShape::Quad:
            for (int c = 0; c < 4; ++c) points.emplace_back((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, 0.0f);
            break;
        // A node without a mesh adds no points, so it cannot widen an outline.
        case MeshShape::None: break;
    }
    return points;
}

// Points on every shown part of a model, in the world.
std::vector<glm::vec3> Outline(const GameObject& model) {
    std::vector<MeshRenderer*> renderers;
    model.GetComponentsInChildren<MeshRenderer>(renderers);
    std::vector<glm::vec3> outline;
    for (const MeshRenderer* r : renderers) {
        // Hidden renderers are left out, since a part that is not drawn must not count towards
        // what the player sees.
        if (!r->IsVisible()) continue;
        const glm::mat4& m = r->GetTransform().LocalToWorldMatrix();
        // The fourth component of 1 makes the matrix apply its translation as well as its rotation
        // and scale.
        for (const glm::vec3& p : SurfaceOf(r->Mesh())) outline.emplace_back(m * glm::vec4(p, 1.0f));
    }
    return outline;
}

class MenuViewTest : public HeadlessFixture {
protected:
    // The order matters: the store is configured before the preferences open, the seed is set
    // before the scene loads so its random choices repeat, and the scenes are registered before
    // one is loaded by name. The checks are EXPECT because ASSERT returns from its function, which
    // a constructor does not allow.
    MenuViewTest() {
        auto loaded = LoadGameAssets(ROLVEX_ASSETS);
        EXPECT_TRUE(loaded) << loaded.Error();
        if (loaded) assets_ = loaded.Value();
        ConfigureSaveStore(assets_);
        EXPECT_TRUE(Nuvra::Platform::Preferences::Open(folder_.Path()));
        Nuvra::Platform::Random::InitState(1);
        SceneOptions options;
        // The options hold a pointer into assets_, not a copy, so assets_ has to outlive the
        // scene.
        options.Screens = &assets_.Screens;
        RegisterGameScenes(assets_.Game, assets_.Scene, std::move(options));
        Nuvra::Platform::SceneManager::LoadScene(MainSceneName);
        Frames(2);
        camera_ = Nuvra::Platform::FindFirstObjectByType<Nuvra::Platform::Camera>();
        drum_ = Nuvra::Platform::FindFirstObjectByType<PathGenerator>();
    }
    ~MenuViewTest() override {
        // Derived members are destroyed before those of the base, so without this reset the engine
        // would outlive assets_ and folder_. Ending it first also lets the preferences close while
        // their folder still exists.
        engine_.reset();
        Nuvra::Platform::Preferences::Close();
        using Nuvra::Platform::Screen;
        // The screen size is static and outlives this fixture, so a size set by one test would
        // carry over into the next.
        Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight);
    }

    // Window pixels, y up, as the menu's rectangles are; nothing for a point behind the lens.
    bool Project(const glm::vec3& world, const Window& window, glm::vec2& at) const {
        const float aspect = static_cast<float>(window.width) / static_cast<float>(window.height);
        const glm::vec4 clip = camera_->ProjectionMatrix(aspect) * camera_->ViewMatrix() * glm::vec4(world, 1.0f);
        // A point at or behind the near plane is refused before the division: w near zero would
        // blow up the result and a negative w would mirror it. On false, at is left as it was.
        if (clip.w <= camera_->NearClip()) return false;
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Moves -1..1 to 0..1 and then to pixels. In a 540 by 960 window (0, 0.5) becomes (0.5,
        // 0.75) and then (270, 720).
        at = (ndc * 0.5f + 0.5f) * glm::vec2(window.width, window.height);
        return true;
    }
    Nuvra::Platform::UiRect MenuRect(const char* name) const {
        GameObject* object = FindChild(GameCanvas::Instance()->PanelMainMenu()->GetTransform(), name);
        EXPECT_NE(object, nullptr) << name;
        return object->GetComponent<Nuvra::Platform::RectTransform>()->ScreenRect();
    }

    Nuvra::Tests::TempFolder folder_;
    GameAssets assets_;
    // Borrowed from the scene and found after its first frames. They stay null when the lookup
    // fails, so the tests assert them before use.
    Nuvra::Platform::Camera* camera_ = nullptr;
    PathGenerator* drum_ = nullptr;
};

TEST_F(MenuViewTest, EveryHeroStandsBetweenTheTopBlockAndPlayAtEveryWindow) {
    ASSERT_NE(camera_, nullptr);
    PlayerSelection* selection = PlayerSelection::Instance();
    ASSERT_NE(selection, nullptr);
    ASSERT_NE(GameCanvas::Instance(), nullptr);
    for (const Window& window : Windows) {
        // Set before the rectangles are read, so that they are those of this window.
        Nuvra::Platform::Screen::SetSize(window.width, window.height);
        // With y up, a rectangle's y is its lower edge, the limit for the hero's highest point.
        // PLAY's upper edge, the limit for the lowest point, is y plus height.
        const float top = MenuRect("DailyAvailable").y;  // the gift: the lowest of the title, the best and it
        const Nuvra::Platform::UiRect play = MenuRect("StartButton");
        const std::string where = std::to_string(window.width) + "x" + std::to_string(window.height);
        for (int hero = 0; hero < selection->HeroesCount(); ++hero) {
            selection->SelectPlayer(hero);
            const std::vector<glm::vec3> outline = Outline(selection->GetGameObject());
            // With no points the starting extremes below would satisfy all four edge checks
            // without a hero being there.
            ASSERT_FALSE(outline.empty());
            // Each extreme starts beyond any real pixel on the wrong side, so the first point
            // replaces all four.
            float low = 1e9f, high = -1e9f, left = 1e9f, right = -1e9f;
            for (const glm::vec3& point : outline) {
                glm::vec2 at;
                ASSERT_TRUE(Project(point, window, at)) << where << ": hero " << hero << " reaches behind the lens";
                low = std::min(low, at.y);
                high = std::max(high, at.y);
                left = std::min(left, at.x);
                right = std::max(right, at.x);
            }
            EXPECT_LE(high, top) << where << ": hero " << hero << " reaches into the title's block";
            EXPECT_GE(low, play.y + play.height) << where << ": hero " << hero << " stands behind PLAY";
            EXPECT_GE(left, 0.0f) << where << ": hero " << hero;
            EXPECT_LE(right, static_cast<float>(window.width)) << where << ": hero " << hero;
            // Shown, not lost in the scenery: at least a tenth of the window's height.
            EXPECT_GE(high - low, 0.1f * static_cast<float>(window.height)) << where << ": hero " << hero;
        }
    }
}

// The ring is laid again at every return to the menu; a gem nearer than the hero
// and in view fills the foreground.
TEST_F(MenuViewTest, NoGemLiesInViewBetweenTheLensAndTheHeroWhateverTheRing) {
    ASSERT_NE(camera_, nullptr);
    ASSERT_NE(drum_, nullptr);
    const glm::vec3 lens = camera_->GetTransform().Position();
    const PlayerController* hero = GameManager::Instance()->PlayerController();
    ASSERT_NE(hero, nullptr);
    // Nearer is measured as straight distance from the lens to the hero's own position, not to the
    // closest point of its model.
    const float heroDistance = glm::distance(lens, hero->GetTransform().Position());
    int gems = 0;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        // Seeding just before the reset ties each ring to its seed, so the seed in a failure
        // message is enough to lay that ring again.
        Nuvra::Platform::Random::InitState(seed);
        GameManager::Instance()->ResetGame();
        for (std::size_t piece = 0; piece < drum_->PathPieces().size(); ++piece) {
            for (const PathElement* cell : drum_->PieceCells(piece)) {
                // A cell may be null or hold no gem, and both are passed over without being
                // counted.
                if (cell == nullptr || !cell->HasStar()) continue;
                ++gems;
                const std::vector<glm::vec3> outline = Outline(cell->Star()->GetGameObject());
                for (const Window& window : Windows) {
                    // One point is enough to fail: nearer than the hero, ahead of the near plane
                    // and inside the window's edges. The order of the tests matters, since at
                    // holds a value only once Project has returned true.
                    const bool inFront = std::any_of(outline.begin(), outline.end(), [&](const glm::vec3& point) {
                        glm::vec2 at;
                        return glm::distance(lens, point) < heroDistance && Project(point, window, at) &&
                               at.x >= 0.0f && at.y >= 0.0f && at.x <= static_cast<float>(window.width) &&
                               at.y <= static_cast<float>(window.height);
                    });
                    EXPECT_FALSE(inFront) << "seed " << seed << ", piece " << piece << ", " << window.width << "x"
                                          << window.height << ": a gem in the foreground";
                }
            }
        }
    }
    // Without gems the loops would pass having checked nothing. More than 60 over 60 rings means
    // above one a ring on average.
    EXPECT_GT(gems, 60) << "the rings hold gems to look for";
}

}  // namespace
}  // namespace RolvexTest
