// The running dust takes the colour of the hero shown when a run starts or goes on.

#include <gtest/gtest.h>

#include <vector>

#include "gameplay/CameraController.h"
#include "gameplay/GameplayFixture.h"
#include "gameplay/HeroDust.h"
#include "platform/particles/ParticleSystem.h"

namespace RolvexTest {
namespace {

using Nuvra::Games::Rolvex::HeroDust;
using Nuvra::Platform::Color;
using Nuvra::Platform::ParticleSettings;
using Nuvra::Platform::ParticleSystem;

class HeroDustTest : public GameplayFixture {
protected:
    HeroDustTest() {
        MakeHero();
        GameObject* player = &hero->GetGameObject();
        carrier = GameObject::Create("HeroSelection", &player->GetTransform());
        for (const char* name : {"A", "B", "C"}) shown.push_back(GameObject::Create(name, &carrier->GetTransform()));
        ParticleSettings settings;
        settings.startColor = own;
        settings.emissionRate = 60.0f;
        settings.lifetime = 5.0f;
        dust = GameObject::Create("Dust", &player->GetTransform())->AddComponent<ParticleSystem>(settings);
        // Before the effects, as the scene adds it, so the first particles of a run have the colour.
        tint = player->AddComponent<HeroDust>(*carrier, *dust, std::vector<Color>{red, green});
        player->AddComponent<Nuvra::Games::Rolvex::CharacterFXController>(nullptr);
        Show(1);
        Frames(1);
    }
    void Show(int index) {
        for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->SetActive(static_cast<int>(i) == index);
    }
    Color Emitted() const { return dust->ParticleAt(dust->ParticleCount() - 1).color; }

    const Color own{0.9f, 0.9f, 0.8f, 0.6f};
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const Color green{0.0f, 1.0f, 0.0f, 0.5f};
    GameObject* carrier = nullptr;
    std::vector<GameObject*> shown;
    ParticleSystem* dust = nullptr;
    HeroDust* tint = nullptr;
};

TEST_F(HeroDustTest, TheShownHerosColourFromTheFirstParticleOfARun) {
    EXPECT_EQ(tint->ShownHero(), 1);
    manager->StartGame();
    EXPECT_EQ(dust->Settings().startColor, green);
    Frames(3);
    ASSERT_GT(dust->ParticleCount(), 0u);
    EXPECT_EQ(dust->ParticleAt(0).color, green) << "no particle of a run in the dust's own colour";
}

TEST_F(HeroDustTest, ASwitchOfHeroesShowsAtTheNextStartOrContinue) {
    manager->StartGame();
    Frames(2);
    Show(0);  // the shop switching while a run goes on changes nothing yet
    Frames(2);
    EXPECT_EQ(Emitted(), green);
    manager->EndGame();
    manager->ContinueGame();
    Frames(2);
    EXPECT_EQ(Emitted(), red);
    manager->EndGame();
    manager->ResetGame();
    Show(1);
    manager->StartGame();
    Frames(2);
    EXPECT_EQ(Emitted(), green);
}

// A hero without a colour, or none shown, leaves the dust as it was; so does a carrier gone.
TEST_F(HeroDustTest, WithoutAColourTheDustKeepsItsLast) {
    Show(2);
    manager->StartGame();
    EXPECT_EQ(dust->Settings().startColor, own);
    manager->EndGame();
    manager->ResetGame();

    Show(-1);
    EXPECT_EQ(tint->ShownHero(), -1);
    manager->StartGame();
    EXPECT_EQ(dust->Settings().startColor, own);
    manager->EndGame();
    manager->ResetGame();

    GameObject::DestroyImmediate(carrier);
    EXPECT_EQ(tint->ShownHero(), -1);
    manager->StartGame();
    EXPECT_EQ(dust->Settings().startColor, own);
}

}  // namespace
}  // namespace RolvexTest
