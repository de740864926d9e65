/*
 * Checks what the player sees around the run: the camera rig, the hero's turn in the shop, and
 * small components that pin, spin, colour or show objects. The camera tests build a rig with a
 * camera and three viewpoint markers as children. The rig itself follows the hero, while the
 * camera glides inside it towards the current marker, so the two motions are checked apart. The
 * decoration tests build bare objects, add one or more components and read the transform, colour
 * or particle state back, sometimes after a few frames.
 */
#include <gtest/gtest.h>

#include "gameplay/CameraController.h"
#include "gameplay/Decorations.h"
#include "gameplay/GameplayFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Transform;

class CameraRigTest : public GameplayFixture {
protected:
    CameraRigTest() {
        MakeHero({0.0f, 0.0f, 0.0f});
        GameObject* rig = GameObject::Create("CameraRig");
        rig->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        // Markers are children of the rig with local poses, so a viewpoint travels along when the
        // rig follows the hero.
        auto marker = [rig](const char* name, glm::vec3 position, glm::vec3 euler) {
            Transform& t = GameObject::Create(name, &rig->GetTransform())->GetTransform();
            t.SetLocalPosition(position);
            t.SetLocalEulerAngles(euler);
            return &t;
        };
        // The camera starts in the very pose of the menu marker; any later difference between them
        // comes from a glide.
        CameraRigParts parts{marker("Camera", {3, 1, 0}, {10, 270, 0}), marker("Menu", {3, 1, 0}, {10, 270, 0}),
                             marker("Game", {-4, 2, 0}, {15, 90, 0}), marker("Shop", {2, 1, 1}, {5, 240, 0})};
        camera = parts.Camera;
        game = parts.Game;
        controller = rig->AddComponent<CameraController>(parts);
        Frames(1);
    }
    // The moving root, not the camera: its position shows the following, and the camera's local
    // position shows the glide.
    Transform& Rig() { return controller->GetTransform(); }
    CameraController* controller = nullptr;
    Transform* camera = nullptr;
    Transform* game = nullptr;
};

TEST_F(CameraRigTest, RunViewFollowsTheHeroAndStopsAtTheCrash) {
    manager->StartGame();
    EXPECT_EQ(controller->CurrentViewpoint(), game);
    hero->GoToLane(1);
    Frames(60);
    EXPECT_NEAR(Rig().Position().z, 1.0f, 0.05f) << "closes in on the hero";
    // Smoothing only approaches its target by a share each frame. With the weight at 1 a single
    // frame closes the whole gap, which allows near-exact comparisons.
    backend_.SetFixedStep(0.5);  // longer than 1/smooth: the weight is 1
    Frames(1);
    EXPECT_FLOAT_EQ(Rig().Position().z, 1.0f);
    EXPECT_NEAR(glm::distance(camera->LocalPosition(), game->LocalPosition()), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(camera->LocalRotation(), game->LocalRotation())), 1.0f, 1e-5f);

    // The normal step has to return before the crash part, which counts on 60 frames being one
    // second.
    backend_.SetFixedStep(1.0 / 60.0);
    // Placed at z = 1 because the hero now runs on lane 1; at z = 0 it would not be below the
    // hero.
    MakeCell({0.0f, -0.3f, 1.0f})->AddObstacle();
    const glm::vec3 crashPosition = hero->GetTransform().Position();  // the last one the rig saw
    Frames(1);
    ASSERT_FALSE(controller->FollowingPlayer());
    Frames(60);
    EXPECT_LT(glm::distance(Rig().Position(), crashPosition), 0.01f) << "the rig does not follow the fall";
    // Proves that the hero really flew off; otherwise a resting rig would show nothing.
    EXPECT_GT(glm::distance(hero->GetTransform().Position(), crashPosition), 1.0f);

    // A reset treats the two motions differently: the rig jumps home at once, while the camera
    // still needs frames to reach the menu view.
    manager->ResetGame();
    EXPECT_EQ(Rig().Position(), glm::vec3(0.0f)) << "back at its creation position in the same frame";
    Frames(1);
    EXPECT_GT(glm::distance(camera->LocalPosition(), game->LocalPosition()), 0.01f) << "gliding to the menu view";
    // It ends the glide exactly on the view, within three seconds: a view at rest is a picture at rest.
    const Transform* menu = controller->CurrentViewpoint();
    Frames(180);
    // Exact equality is intended: a glide that only came ever closer would leave a tiny movement
    // in each frame.
    EXPECT_EQ(camera->LocalPosition(), menu->LocalPosition());
    EXPECT_EQ(camera->LocalRotation(), menu->LocalRotation());
}

TEST_F(CameraRigTest, ScreensMoveTheViewpointAndClosingTheShopDoesNot) {
    Nuvra::Platform::Event<> menuOpened;
    Nuvra::Platform::Event<> shopOpened;
    // The rig is given the opening events alone, so a closing screen has no event through which to
    // move the view.
    controller->HearScreens(menuOpened, &shopOpened);
    const Transform* menu = controller->CurrentViewpoint();  // the menu view, from creation
    manager->StartGame();
    ASSERT_EQ(controller->CurrentViewpoint(), game);
    shopOpened.Raise();
    // Compared by name because the fixture keeps no pointer to the shop marker.
    EXPECT_EQ(controller->CurrentViewpoint()->GetGameObject().Name(), "Shop");
    menuOpened.Raise();
    EXPECT_EQ(controller->CurrentViewpoint(), menu);
    // Heard for the rig's life: a second opening of the shop still moves it.
    shopOpened.Raise();
    EXPECT_EQ(controller->CurrentViewpoint()->GetGameObject().Name(), "Shop");
}

TEST_F(CameraRigTest, ShopTurnEndsExactlyOnItsYaw) {
    // A curve that ends short of 1 still lands on the exact angle.
    hero->RotateTo(90.0f);
    // One frame more than a second, so the turn has ended and the final angle has been set.
    Frames(61);
    EXPECT_NEAR(hero->GetTransform().EulerAngles().y, 90.0f, 1e-3f);
    hero->OnPanelShopClose();
    Frames(30);
    const float midway = hero->GetTransform().EulerAngles().y;
    // Loose bounds: they show that the way back is gradual without fixing the shape of its curve.
    EXPECT_GT(midway, 1.0f);
    EXPECT_LT(midway, 89.0f);
    Frames(31);
    EXPECT_NEAR(hero->GetTransform().EulerAngles().y, 0.0f, 1e-3f);
}

class DecorationTest : public GameplayFixture {};

// The three flags pin x, y and z in world space. One object pins all of them, the other only y, so
// the latter must follow its parent to x = 5 while staying at height 0.
TEST_F(DecorationTest, FreezePositionKeepsPinnedAxesWhateverTheParentDoes) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* pinned = GameObject::Create("pinned", &parent->GetTransform());
    pinned->GetTransform().SetPosition({1, 2, 3});
    pinned->AddComponent<FreezePosition>(true, true, true);
    GameObject* half = GameObject::Create("half", &parent->GetTransform());
    half->AddComponent<FreezePosition>(false, true, false);
    // This frame runs while the parent is still at its starting place, before the move that the
    // pinned objects must withstand.
    Frames(1);
    parent->GetTransform().SetPosition({5, 5, 5});
    parent->GetTransform().Rotate({0, 1, 0}, 40.0f);
    Frames(1);
    const glm::vec3 p = pinned->GetTransform().Position();
    EXPECT_NEAR(glm::distance(p, glm::vec3(1, 2, 3)), 0.0f, 1e-4f);
    EXPECT_NEAR(half->GetTransform().Position().y, 0.0f, 1e-4f);
    EXPECT_NEAR(half->GetTransform().Position().x, 5.0f, 1e-4f);
}

// The turn runs from 10 to 150 degrees at 60 degrees per second. Starting at 200, the first frame
// gives exactly 10 with no step added; one second later it is 10 + 60 = 70.
TEST_F(DecorationTest, SimpleRotationWrapsPastMaxY) {
    GameObject* gem = GameObject::Create("gem");
    gem->GetTransform().SetLocalEulerAngles({0, 200, 0});
    gem->AddComponent<SimpleRotation>(10.0f, 150.0f, 60.0f);
    Frames(1);
    EXPECT_NEAR(gem->GetTransform().LocalEulerAngles().y, 10.0f, 1e-3f) << "already past MaxY: back to MinY";
    Frames(60);
    EXPECT_NEAR(gem->GetTransform().LocalEulerAngles().y, 70.0f, 0.01f);
}

TEST_F(DecorationTest, RandomRotationTurnsAtCreationAndAgainOnEnable) {
    Nuvra::Platform::Random::InitState(5);
    // A second source with the same seed foretells the draws. Any other draw from the shared
    // generator before the component is added would shift the sequence and break the expected
    // angle.
    Nuvra::Platform::RandomSource replay(5);
    const float first = static_cast<float>(replay.Range(0, 360));
    const float second = static_cast<float>(replay.Range(0, 360));
    GameObject* rock = GameObject::Create("rock");
    rock->AddComponent<RandomRotation>(RandomRotation::Flags{false, true, false, true, true});
    const float expected = std::fmod(first + second, 360.0f);
    // No frame has run: both turns happen while the component is being added.
    EXPECT_NEAR(rock->GetTransform().LocalEulerAngles().y, expected, 1e-2f) << "two turns, the second on top";
}

TEST_F(DecorationTest, RandomLooksComeFromTheirLists) {
    auto material = std::make_shared<Nuvra::Platform::Material>("shared");
    material->SetColor(Nuvra::Platform::MainColorProperty, {1, 1, 1, 1});
    const std::vector<Nuvra::Platform::Color> colors{{1, 0, 0, 1}, {0, 1, 0, 1}};
    auto red = std::make_shared<Nuvra::Platform::Material>("red");
    auto blue = std::make_shared<Nuvra::Platform::Material>("blue");
    // Repeated because each pick is random. Only membership in the lists is checked, not how often
    // an entry comes up.
    for (int i = 0; i < 20; ++i) {
        GameObject* tree = GameObject::Create("tree");
        // Kept inactive until the renderer and both random components are attached, so that they
        // become active on a complete object.
        tree->SetActive(false);
        auto* renderer = tree->AddComponent<Nuvra::Platform::MeshRenderer>(Nuvra::Platform::MeshShape::Box, material);
        tree->AddComponent<RandomColor>(colors);
        tree->AddComponent<RandomMaterial>(std::vector<std::shared_ptr<Nuvra::Platform::Material>>{red, blue});
        tree->SetActive(true);
        const auto color = renderer->GetColor(Nuvra::Platform::MainColorProperty);
        EXPECT_TRUE(color == colors[0] || color == colors[1]);
        EXPECT_TRUE(renderer->SharedMaterial() == red || renderer->SharedMaterial() == blue);
    }
    // The trees share this material, so writing a picked colour into it would recolour all of
    // them.
    EXPECT_EQ(material->GetColor(Nuvra::Platform::MainColorProperty), Nuvra::Platform::Color(1, 1, 1, 1))
        << "the shared material is not changed";
}

TEST_F(DecorationTest, CharacterEffectsFollowTheRun) {
    MakeHero();
    GameObject* shadow = GameObject::Create("Shadow", &hero->GetTransform());
    GameObject* dust = GameObject::Create("Dust", &hero->GetTransform());
    auto* particles = dust->AddComponent<Nuvra::Platform::ParticleSystem>();
    // Only the shadow is handed over; the dust is driven as well, being a particle system below
    // the hero.
    hero->GetGameObject().AddComponent<CharacterFXController>(shadow);
    Frames(1);
    EXPECT_FALSE(particles->IsPlaying());
    manager->StartGame();
    // Checked without a frame in between: the effects react inside the call that starts, ends or
    // resets the run.
    EXPECT_TRUE(particles->IsPlaying());
    manager->EndGame();
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_FALSE(shadow->ActiveSelf());
    manager->ResetGame();
    EXPECT_TRUE(shadow->ActiveSelf());
}

}  // namespace
}  // namespace RolvexTest
