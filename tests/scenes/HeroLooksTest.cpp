// The shipped heroes read apart at a glance and never in an obstacle's or the
// gem's colours; each run's dust is its hero's; the side props stand on ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "tools/AutoPlayer.h"
#include "gameplay/GameManager.h"
#include "gameplay/PathElement.h"
#include "gameplay/PathGenerator.h"
#include "gameplay/PlayerController.h"
#include "platform/StorageTestSupport.h"
#include "platform/core/Find.h"
#include "platform/core/Scene.h"
#include "platform/math/Random.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Preferences.h"
#include "scenes/GameAssets.h"
#include "scenes/GameScenes.h"
#include "scenes/ModelBuilder.h"
#include "support/HeadlessFixture.h"

namespace RolvexTest {
namespace {

using namespace Nuvra::Games::Rolvex;
using Nuvra::Platform::Color;
using Nuvra::Platform::GameObject;
using Nuvra::Platform::MeshRenderer;

float Distance(const Color& a, const Color& b) { return glm::distance(glm::vec3(a), glm::vec3(b)); }

// What a model shows: its renderers' colours, the colour of its biggest part, and its bounds.
struct Look {
    std::vector<Color> colors;
    Color main{0.0f};
    // Both start far on the wrong side, so the first corner measured replaces them. A model
    // without renderers would keep these inverted values, with low above high.
    glm::vec3 low{1e9f}, high{-1e9f};
    std::size_t parts = 0;
};

// Builds the model in the live scene, measures it and destroys it again. The Look holds only
// copied values, so it stays valid after its model is gone, and no model is left standing when the
// next is built.
Look LookOf(const ModelDef& model) {
    GameObject* root = BuildModel(model);
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren<MeshRenderer>(renderers);
    Look look;
    // Below any possible size, so even a flat part of size 0 can set the main colour when it comes
    // first.
    float biggest = -1.0f;
    for (const MeshRenderer* r : renderers) {
        const glm::mat4& m = r->GetTransform().LocalToWorldMatrix();
        const Color color = r->GetColor(Nuvra::Platform::MainColorProperty);
        look.colors.push_back(color);
        // The lengths of the matrix's first three columns are the part's world scale along its own
        // axes, parents included. Their product ranks the parts: scales of 2, 1 and 0.5 give 1. On
        // a tie the earlier renderer keeps the main colour.
        const float size = glm::length(glm::vec3(m[0])) * glm::length(glm::vec3(m[1])) * glm::length(glm::vec3(m[2]));
        if (size > biggest) {
            biggest = size;
            look.main = color;
        }
        // Each bit of the index picks the sign on one axis: corner 5, binary 101, is (0.5, -0.5,
        // 0.5). Every part is measured as a unit cube, whatever its mesh, and turned parts count
        // with their world extent because the corners go through the full matrix.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
            const glm::vec3 p(m * glm::vec4(unit, 1.0f));
            look.low = glm::min(look.low, p);
            look.high = glm::max(look.high, p);
        }
        ++look.parts;
    }
    GameObject::DestroyImmediate(root);
    return look;
}

// Loads the shipped assets once per test. The check in the constructor is an EXPECT because
// googletest's fatal assertions cannot be used there; after a failed load, assets keeps its
// default value.
class HeroLooksTest : public HeadlessFixture {
protected:
    HeroLooksTest() {
        auto loaded = LoadGameAssets(ROLVEX_ASSETS);
        EXPECT_TRUE(loaded) << loaded.Error();
        if (loaded) assets = loaded.Value();
    }
    const ModelDef& Template(const std::string& name) { return assets.Game.templates.at(name); }
    GameAssets assets;
};

TEST_F(HeroLooksTest, HeroesDifferInColourAndShapeAndShareNoneWithObstaclesOrTheGem) {
    const std::vector<std::string>& heroes = assets.Scene.hero.Models;
    ASSERT_EQ(heroes.size(), 5u);
    std::vector<Look> looks;
    for (const std::string& name : heroes) looks.push_back(LookOf(Template(name)));
    std::vector<Color> taken;  // what obstacles and the gem are painted in
    for (const ObstacleDef& obstacle : assets.Game.obstacles) {
        const Look look = LookOf(Template(obstacle.Prefab));
        taken.insert(taken.end(), look.colors.begin(), look.colors.end());
    }
    const Look gem = LookOf(Template(assets.Scene.Gem));
    taken.insert(taken.end(), gem.colors.begin(), gem.colors.end());

    for (std::size_t i = 0; i < looks.size(); ++i) {
        const Look& a = looks[i];
        EXPECT_GE(a.parts, 3u) << heroes[i] << " is a figure, not a lone shape";
        // The spread between the strongest and weakest channel: a grey gives 0, while (0.9, 0.3,
        // 0.2) gives 0.7 and passes.
        const float saturation = std::max({a.main.x, a.main.y, a.main.z}) - std::min({a.main.x, a.main.y, a.main.z});
        EXPECT_GE(saturation, 0.5f) << heroes[i] << "'s body is a bright colour";
        for (const Color& c : taken) {
            EXPECT_GE(Distance(a.main, c), 0.4f) << heroes[i] << " wears an obstacle's or the gem's colour";
        }
        // Starting after i compares each pair once and no hero with itself, so five heroes make
        // ten pairs.
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            const Look& b = looks[j];
            EXPECT_GE(Distance(a.main, b.main), 0.4f) << heroes[i] << " and " << heroes[j] << " share a colour";
            // Compares the bounding boxes' sizes, not their positions. One axis that differs by
            // 0.05 is enough to tell two heroes apart.
            const glm::vec3 size = glm::abs((a.high - a.low) - (b.high - b.low));
            EXPECT_GE(std::max({size.x, size.y, size.z}), 0.05f)
                << heroes[i] << " and " << heroes[j] << " share a shape";
        }
    }
}

// The real main scene per hero: the run's dust is that hero's colour, and every side prop
// stands on the ground beside the track, from the first pieces to well past an ambient change.
class HeroRunTest : public HeroLooksTest, public ::testing::WithParamInterface<int> {
protected:
    // The engine goes first, while the preferences are still open, because quitting saves. Closing
    // them here also comes before folder_, a member, removes the directory.
    ~HeroRunTest() override {
        engine_.reset();
        Nuvra::Platform::Preferences::Close();
    }
    // The order matters: the save store and the preferences are ready before the scene starts, and
    // the seed is set before loading so that whatever loading draws at random repeats from run to
    // run.
    void Load(int hero) {
        ConfigureSaveStore(assets);
        ASSERT_TRUE(Nuvra::Platform::Preferences::Open(folder_.Path()));
        Nuvra::Platform::Random::InitState(5);
        RegisterGameScenes(assets.Game, assets.Scene, SceneOptions{hero});
        Nuvra::Platform::SceneManager::LoadScene(MainSceneName);
        drum = Nuvra::Platform::FindFirstObjectByType<PathGenerator>();
        ASSERT_NE(drum, nullptr);
    }
    // Each placed side prop's foot in the ground under it, checked in the ground's own space.
    void ExpectSidePropsOnGround(const char* when) {
        // Counted so that a track without any side props fails at the end instead of passing with
        // nothing checked.
        int props = 0;
        for (const Nuvra::Platform::Transform* piece : drum->PathPieces()) {
            for (std::size_t lane = 0; lane < piece->ChildCount(); ++lane) {
                const auto* cell = piece->GetChild(lane)->GetGameObject().GetComponent<PathElement>();
                if (cell == nullptr || !cell->HasSideProp()) continue;
                ++props;
                const glm::vec3 foot = cell->SideProp()->Position();
                const Nuvra::Platform::Transform* ground = nullptr;
                std::vector<MeshRenderer*> renderers;
                cell->GetGameObject().GetComponentsInChildren<MeshRenderer>(renderers);
                for (const MeshRenderer* r : renderers) {
                    // In the plane's own space its surface spans -0.5 to 0.5 on x and z, however
                    // the piece is turned or scaled. Height is left out here, so a floating prop
                    // still finds its ground and fails on the height below.
                    const glm::vec3 p = r->GetTransform().InverseTransformPoint(foot);
                    const bool under = std::abs(p.x) <= 0.5f && std::abs(p.z) <= 0.5f;
                    if (r->IsVisible() && r->Mesh() == Nuvra::Platform::MeshShape::Plane && under) {
                        ground = &r->GetTransform();
                    }
                }
                ASSERT_NE(ground, nullptr) << when << ": a side prop with no ground shown under it";
                // Measured along the ground's own up, not the world's, since pieces on the drum
                // are tilted. Positive is above the surface: a foot may be sunk by up to 0.15 but
                // may rise only by a rounding error.
                const float height = glm::dot(foot - ground->Position(), ground->Up());
                EXPECT_LE(height, 0.001f) << when << ": a side prop floats above its ground";
                EXPECT_GE(height, -0.15f) << when << ": a side prop sunk into its ground";
            }
        }
        EXPECT_GT(props, 0) << when;
    }
    Nuvra::Tests::TempFolder folder_;
    PathGenerator* drum = nullptr;
};

TEST_P(HeroRunTest, DustIsTheHerosAndSidePropsStandOnGround) {
    const int hero = GetParam();
    Load(hero);
    Frames(2);
    ExpectSidePropsOnGround("before the run");
    auto* player = Nuvra::Platform::FindFirstObjectByType<PlayerController>();
    ASSERT_NE(player, nullptr);
    GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>(*drum, *player);
    // The bot starts the run by itself; this waits at most 600 frames and stops as soon as the
    // drum turns.
    for (int frame = 0; frame < 600 && drum->CurrentRotationSpeed() <= 0.0f; ++frame) Frames(1);
    ASSERT_GT(drum->CurrentRotationSpeed(), 0.0f) << "the bot started a run";
    Frames(20);
    const Nuvra::Platform::Transform* dust = player->GetTransform().Find("Dust");
    ASSERT_NE(dust, nullptr);
    const auto* system = dust->GetGameObject().GetComponent<Nuvra::Platform::ParticleSystem>();
    ASSERT_TRUE(system->IsPlaying());
    ASSERT_GT(system->ParticleCount(), 0u);
    const Color wanted = assets.Scene.hero.DustColors.at(static_cast<std::size_t>(hero));
    // The count was checked to be above zero first, as an unsigned 0 - 1 would wrap to a huge
    // index.
    EXPECT_EQ(system->ParticleAt(system->ParticleCount() - 1).color, wanted);
    for (std::size_t other = 0; other < assets.Scene.hero.DustColors.size(); ++other) {
        if (other == static_cast<std::size_t>(hero)) continue;
        EXPECT_GE(Distance(wanted, assets.Scene.hero.DustColors[other]), 0.2f) << "dust like hero " << other << "'s";
    }
    if (hero == 0) {
        // Past the first ambient's pieces: the new ambient's ground comes with its props.
        const int past = assets.Game.ambients.at(0).Duration + static_cast<int>(drum->PathPieces().size());
        // With a duration of 30 and 12 pieces in the ring, past is 42, so the latest 12 placements
        // all lie beyond the first ambient. The wait is capped at 120 steps of 60 frames.
        for (int second = 0; second < 120 && drum->PathPiecesPlaced() < past; ++second) Frames(60);
        ASSERT_GE(drum->PathPiecesPlaced(), past);
        ExpectSidePropsOnGround("after an ambient change");
    }
}

// The values are hero indices and must stay in step with the hero models and their dust colours,
// which are looked up by the same index.
INSTANTIATE_TEST_SUITE_P(EachHero, HeroRunTest, ::testing::Values(0, 1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& param) { return "Hero" + std::to_string(param.param); });

}  // namespace
}  // namespace RolvexTest
