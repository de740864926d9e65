/*
 * Exercises a single path cell together with the pools that lend it obstacles, gems and
 * decorations. A cell takes objects from a pool when something is added and gives them back on
 * removal or on a change of ambient, so the tests follow the same object by pointer through both.
 * The definitions hold two kinds of obstacle and decoration and two ambients, which makes a return
 * to the wrong kind visible.
 */
#include <gtest/gtest.h>

#include "gameplay/GameplayFixture.h"
#include "foundation/ui/tween/TweenerScale.h"

namespace RolvexTest {
namespace {

// Ambient 0 draws obstacle kind 1 three times as often as kind 0 and uses the tree. Ambient 1 uses
// the second module and the rock, and has no obstacle to draw.
GameDefinitions TwoKindsTwoAmbients() {
    GameDefinitions d = SmallDefinitions();
    d.obstacles = {ObstacleDef{"obstacle", {}}, ObstacleDef{"obstacle", {90}}};
    d.ambients[0].ObstaclesProbabilities = {1.0f, 3.0f};
    // Copied after the weights are set, so the fields not replaced below match the first ambient.
    AmbientDef second = d.ambients[0];
    second.PathModule = 1;
    second.SidePropIndex = 1;
    second.ObstaclesProbabilities = {0.0f, 0.0f};  // no kind can be drawn
    d.ambients.push_back(second);
    SidePropsDef rock = d.sideProps[0];
    rock.Prefab = "rock";
    rock.MaxX = 1.0f;
    d.sideProps.push_back(rock);
    return d;
}

class PathElementTest : public GameplayFixture {
protected:
    PathElementTest() : GameplayFixture(TwoKindsTwoAmbients()) {}
    // The fixture's own cell has one module; switching to ambient 1 needs a second.
    PathElement* TwoModuleCell() {
        Template cell("cell", [](GameObject& root) {
            std::vector<GameObject*> modules{GameObject::Create("Module0", &root.GetTransform()),
                                             GameObject::Create("Module1", &root.GetTransform())};
            root.AddComponent<PathElement>(modules);
        });
        return cell.Instantiate()->GetComponent<PathElement>();
    }
    // The modules are the first children created, so child i is module i even when objects are
    // added later.
    static bool ModuleActive(PathElement* cell, std::size_t i) {
        return cell->GetTransform().GetChild(i)->GetGameObject().ActiveSelf();
    }
};

TEST_F(PathElementTest, WeightedKindChoiceFollowsTheCellsAmbient) {
    // One sum of weights per ambient: 1 + 3 = 4, and 0 + 0 = 0.
    EXPECT_EQ(ObstaclePool::Instance()->MaxProbabilities, (std::vector<float>{4.0f, 0.0f}));
    int kinds[2] = {0, 0};
    for (int i = 0; i < 4000; ++i) {
        Obstacle* obstacle = ObstaclePool::Instance()->GetObstacle(0);
        ASSERT_NE(obstacle, nullptr);
        ++kinds[obstacle->PoolIndex];
        // Returned before the next draw, so a handful of objects serves all 4000 draws.
        ObstaclePool::Instance()->ReleaseObstacle(obstacle);
    }
    EXPECT_NEAR(kinds[1] / 4000.0, 0.75, 0.03) << "weights 1 and 3";
    EXPECT_EQ(ObstaclePool::Instance()->GetObstacle(1), nullptr) << "all weights 0: nothing qualifies";
}

TEST_F(PathElementTest, FilledCellsIgnoreASecondAddAndDrawNothing) {
    PathElement* cell = TwoModuleCell();
    cell->AddObstacle();
    cell->AddStar();
    cell->AddSideProp(1.0f, 0.0f);
    Obstacle* obstacle = cell->CurrentObstacle();
    auto* star = cell->Star();
    auto* prop = cell->SideProp();
    // Both generators start from the same seed. Their next numbers agree below only if the second
    // adds took none from the shared one.
    Nuvra::Platform::Random::InitState(99);
    Nuvra::Platform::RandomSource replay(99);
    cell->AddObstacle();
    cell->AddStar();
    // Side and angle differ from the first call, so a decoration placed anew would not go
    // unnoticed for having equal arguments.
    cell->AddSideProp(-1.0f, 180.0f);
    EXPECT_EQ(cell->CurrentObstacle(), obstacle);
    EXPECT_EQ(cell->Star(), star);
    EXPECT_EQ(cell->SideProp(), prop);
    EXPECT_EQ(Nuvra::Platform::Random::Shared().NextUInt32(), replay.NextUInt32()) << "no draw was made";
}

TEST_F(PathElementTest, AmbientSwitchReturnsTheDecorationToItsOwnKindAndKeepsTheRest) {
    PathElement* cell = TwoModuleCell();
    EXPECT_TRUE(ModuleActive(cell, 0));
    EXPECT_FALSE(ModuleActive(cell, 1));
    cell->AddObstacle();
    cell->AddStar();
    cell->AddSideProp(1.0f, 0.0f);
    auto* tree = cell->SideProp();
    cell->SetCurrentAmbient(1);
    EXPECT_FALSE(cell->HasSideProp());
    EXPECT_TRUE(cell->HasObstacle());
    EXPECT_TRUE(cell->HasStar());
    EXPECT_FALSE(ModuleActive(cell, 0));
    EXPECT_TRUE(ModuleActive(cell, 1));
    EXPECT_EQ(SidePropsPool::Instance()->GetSideProp(0), tree) << "back in the pool of the old ambient's kind";
}

TEST_F(PathElementTest, ReleasedObjectsComeBackHiddenUnderTheirPool) {
    PathElement* cell = TwoModuleCell();
    cell->AddStar();
    auto* star = cell->Star();
    cell->RemoveStar();
    // The object's own active flag stays set; its inactive parent hides it. Moving it back under a
    // cell is enough to show it again.
    EXPECT_FALSE(star->GetGameObject().ActiveInHierarchy()) << "hidden by the inactive pool";
    EXPECT_TRUE(star->GetGameObject().ActiveSelf()) << "without being deactivated itself";
    cell->AddStar();
    EXPECT_EQ(cell->Star(), star);
    EXPECT_TRUE(star->GetGameObject().ActiveInHierarchy());
}

TEST_F(PathElementTest, RotationsAndDecorationPlacementFollowTheRecords) {
    // Enough cells to meet both obstacle kinds and a spread of decoration distances.
    for (int i = 0; i < 200; ++i) {
        PathElement* cell = TwoModuleCell();
        cell->AddObstacle();
        const Obstacle* obstacle = cell->CurrentObstacle();
        const float yaw = obstacle->GetTransform().LocalEulerAngles().y;
        EXPECT_NEAR(yaw, obstacle->PoolIndex == 1 ? 90.0f : 0.0f, 1e-3f);
        cell->AddSideProp(-1.0f, 180.0f);
        const glm::vec3 p = cell->SideProp()->LocalPosition();
        EXPECT_LE(p.z, -1.0f) << "at least one unit out, on the given side";
        // 2 is the MaxX of the tree, the farthest a decoration of this kind may stand.
        EXPECT_GE(p.z, -2.0f);
        GameObject::DestroyImmediate(&cell->GetGameObject());
    }
}

TEST_F(PathElementTest, CrashAnimationPlaysThenLooksUntouched) {
    Template tweened("obstacle", [](GameObject& root) {
        auto* squash = GameObject::Create("Crash", &root.GetTransform())->AddComponent<Nuvra::UI::TweenerScale>();
        squash->SetTag(Nuvra::UI::TweenerTags::CUSTOM_1);
        // Six frames long: the check after three falls inside the pass, the one after thirteen
        // well behind it.
        squash->SetDuration(0.1f);
        squash->SetFrom(glm::vec3(1.0f));
        squash->SetTo(glm::vec3(2.0f, 0.5f, 2.0f));
        root.AddComponent<Nuvra::UI::TweenerAnimator>();
        root.AddComponent<Obstacle>();
    });
    Obstacle* obstacle = tweened.Instantiate()->GetComponent<Obstacle>();
    auto& carrier = *obstacle->GetTransform().GetChild(0);
    obstacle->PlayAnimationCustom1();
    Frames(3);
    EXPECT_GT(carrier.LocalScale().x, 1.0f) << "playing";
    Frames(10);
    // The animation ends at (2, 0.5, 2), so a scale of 1 shows that the obstacle was put back and
    // did not just stop.
    EXPECT_EQ(carrier.LocalScale(), glm::vec3(1.0f)) << "reset to the start once finished";
}

}  // namespace
}  // namespace RolvexTest
