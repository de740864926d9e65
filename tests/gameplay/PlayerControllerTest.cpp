/*
 * Runs the hero through short simulated runs and checks crashing, gem pickup, lane changes, reset
 * and revival. The hero stands at the origin and cells are placed straight below it, so a cell's
 * depth is its distance from the hero. Starting a run and advancing frames makes the hero meet
 * them; the outcome is read from the end-of-run counter, the saved gem balance and the hero's
 * pose. Frame counts matter throughout, since a frame lasts 1/60 s and slides, throws and the
 * grace are timed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "gameplay/GameplayFixture.h"

namespace RolvexTest {
namespace {

class PlayerControllerTest : public GameplayFixture {
protected:
    // The frame comes last because events raised before the components have subscribed would go
    // unheard.
    PlayerControllerTest() {
        MakeHero({0.0f, 0.0f, 0.0f});
        GameManager::OnEndGame.Subscribe(Nuvra::Platform::Delegate<void()>::FromCallable([this] { ++ends; }));
        Frames(1);  // first frame: everyone subscribes
    }
    PathElement* CellWithObstacleBelow(float depth) {
        PathElement* cell = MakeCell({0.0f, -depth, 0.0f});
        cell->AddObstacle();
        EXPECT_TRUE(cell->HasObstacle());
        return cell;
    }
    // What the tests call a gem is the cell's star: HasStar turns false once it has been
    // collected.
    PathElement* CellWithGemBelow(float depth) {
        PathElement* cell = MakeCell({0.0f, -depth, 0.0f});
        cell->AddStar();
        return cell;
    }
    // Lanes lie along z, one unit apart, so lane 1 is z = 1 and lane -1 is z = -1.
    float Z() const { return hero->GetTransform().Position().z; }
    int ends = 0;
};

// The limit is inclusive: 0.5 crashes, while 0.50001 does not.
TEST_F(PlayerControllerTest, CrashesAtHalfAUnitAndNotBeyond) {
    struct Case {
        float depth;
        int expectedEnds;
    };
    // The run without a crash comes last: only a crash disarms the hand-over.
    for (const Case& c : {Case{0.5f, 1}, Case{0.25f, 1}, Case{0.50001f, 0}}) {
        ends = 0;
        PathElement* cell = CellWithObstacleBelow(c.depth);
        manager->StartGame();
        Frames(1);
        EXPECT_EQ(ends, c.expectedEnds) << "obstacle " << c.depth << " below";
        manager->EndGame();
        manager->ResetGame();
        // The cell has to go before the next case. Left in place, the one at 0.25 would crash the
        // hero in the 0.50001 case too.
        GameObject::DestroyImmediate(&cell->GetGameObject());
        Frames(1);
    }
}

TEST_F(PlayerControllerTest, OneCrashEndsOneRun) {
    CellWithObstacleBelow(0.3f);
    manager->StartGame();
    Frames(5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(hero->Moving());
    // Raised by hand, since a stopped hero does not report a second crash by itself.
    hero->OnCrashing.Raise();  // a second report without a new start
    EXPECT_EQ(ends, 1);
    EXPECT_NE(hero->ExplosionInstance(), nullptr);
    EXPECT_TRUE(hero->ExplosionInstance()->IsPlaying());
}

// The obstacle at 0.5 is nearer than the gem at 0.7, and both are met in the same frame. Handling
// the crash must therefore not cut short the pass over the remaining hits.
TEST_F(PlayerControllerTest, GemsAreCountedOnceAndStillInTheCrashFrame) {
    PathElement* gem = CellWithGemBelow(0.7f);
    CellWithObstacleBelow(0.5f);
    manager->StartGame();
    Frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(save->Gems(), 1) << "the gem cell after the crash in the hit list is still collected";
    EXPECT_FALSE(gem->HasStar());
    Frames(3);
    EXPECT_EQ(save->Gems(), 1);
}

// Adding one to 2147483647 would overflow, so the sum is capped. The change event is still raised
// once although the number stays the same.
TEST_F(PlayerControllerTest, AGemAtTheLargestBalanceKeepsTheBalance) {
    constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();
    save->SetGems(Largest);
    int changes = 0;
    SaveDataManager::OnGemsChange.Subscribe(Nuvra::Platform::Delegate<void()>::FromCallable([&] { ++changes; }));
    PathElement* gem = CellWithGemBelow(0.7f);
    manager->StartGame();
    Frames(1);
    EXPECT_EQ(save->Gems(), Largest) << "the sum holds at the limit instead of wrapping to a negative balance";
    EXPECT_FALSE(gem->HasStar()) << "the gem is still picked up";
    EXPECT_EQ(changes, 1);
}

// With no crash in this run, the untouched balance can only come from the obstacle blocking the
// pickup.
TEST_F(PlayerControllerTest, ObstacleCellNeverGivesItsGem) {
    PathElement* cell = MakeCell({0.0f, -0.8f, 0.0f});  // too far to crash, close enough to be hit
    cell->AddObstacle();
    cell->AddStar();
    manager->StartGame();
    Frames(3);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(save->Gems(), 0);
    EXPECT_TRUE(cell->HasStar());
}

TEST_F(PlayerControllerTest, LaneChangesClampAndStillYawAtTheEdge) {
    manager->StartGame();
    input->TapLeftButton();  // lane +1
    // A slide takes 12 steps and the tap runs the first, so 13 more frames are enough to finish
    // it.
    Frames(13);
    EXPECT_EQ(hero->CurrentLane(), 1);
    EXPECT_FLOAT_EQ(Z(), 1.0f);
    input->TapLeftButton();  // already at the edge
    EXPECT_EQ(hero->CurrentLane(), 1);
    Frames(2);
    EXPECT_FLOAT_EQ(Z(), 1.0f) << "the slide restarts towards the same lane";
    EXPECT_GT(std::abs(hero->GetTransform().LocalEulerAngles().y - 0.0f), 1.0f) << "the yaw still plays";
    Frames(12);
    EXPECT_NEAR(glm::dot(hero->GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
    // From lane 1 the three taps lead to 0, then -1, and the last is clamped at -1.
    input->TapRightButton();
    input->TapRightButton();
    input->TapRightButton();
    EXPECT_EQ(hero->CurrentLane(), -1);
}

TEST_F(PlayerControllerTest, SecondTapRestartsTheSlideFromWhereTheHeroIs) {
    manager->StartGame();
    input->TapLeftButton();
    // With the step inside the tap this makes 5 of 12 steps, so the hero is caught between the
    // lanes.
    Frames(4);
    const float partial = Z();
    EXPECT_GT(partial, 0.0f);
    EXPECT_LT(partial, 1.0f);
    input->TapRightButton();  // back to lane 0
    // The first step ran inside the tap; twelve steps of 1/60 s make the 0.2 s slide.
    EXPECT_LT(Z(), partial);
    EXPECT_GT(Z(), 0.0f);
    // Step 11 of 12: a slide that had kept the first tap's clock would be over by now.
    Frames(10);
    EXPECT_GT(Z(), 0.0f) << "the restarted slide takes its full duration";
    Frames(1);
    EXPECT_FLOAT_EQ(Z(), 0.0f);
}

TEST_F(PlayerControllerTest, TapsOutsideARunDoNotMove) {
    input->TapLeftButton();
    // Longer than a whole slide, so a tap wrongly accepted would show in the position.
    Frames(15);
    EXPECT_FLOAT_EQ(Z(), 0.0f);
    CellWithObstacleBelow(0.3f);
    manager->StartGame();
    Frames(1);
    input->TapLeftButton();  // after the crash
    Frames(15);
    // Only the lane is checked here, because the crash itself throws the hero out of position.
    EXPECT_EQ(hero->CurrentLane(), 0);
}

TEST_F(PlayerControllerTest, ResetRestoresThePoseAfterAFall) {
    CellWithObstacleBelow(0.3f);
    manager->StartGame();
    Frames(30);
    EXPECT_NE(hero->GetTransform().Position(), glm::vec3(0.0f)) << "the hero is thrown";
    manager->ResetGame();
    EXPECT_EQ(hero->GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(hero->CurrentLane(), 0);
    EXPECT_EQ(hero->ExplosionInstance(), nullptr);
    // A throw or slide task surviving the reset would go on moving the hero away from the restored
    // pose.
    EXPECT_EQ(Engine().Tasks().Count(), 0u);
}

// A continued run: the hero is put back on its lane, the obstacle that ended the run goes,
// and other obstacles pass through it until the grace is over.
TEST_F(PlayerControllerTest, AReviveClearsTheCrashAndObstaclesPassThroughForTheGraceOnly) {
    // The revival is tried away from the middle lane, to tell a return to the hero's lane from a
    // return to the start position.
    hero->GoToLane(1);
    Frames(30);
    PathElement* crash = MakeCell(hero->GetTransform().Position() - glm::vec3(0.0f, 0.3f, 0.0f));
    crash->AddObstacle();
    manager->StartGame();
    Frames(30);
    ASSERT_EQ(ends, 1);
    manager->ContinueGame();
    hero->Revive(0.5f);
    EXPECT_FALSE(crash->HasObstacle()) << "the obstacle that ended the run is gone";
    EXPECT_EQ(hero->GetTransform().Position(), hero->InitialPosition() + glm::vec3(0.0f, 0.0f, 1.0f))
        << "back on its lane, from where it fell";
    EXPECT_EQ(hero->ExplosionInstance(), nullptr);
    EXPECT_TRUE(hero->Moving());
    crash->AddObstacle();  // the next one, under the hero at once
    Frames(27);            // 0.45 s
    EXPECT_EQ(ends, 1) << "it passes through during the grace";
    EXPECT_GT(hero->GraceLeft(), 0.0f);
    // 33 frames in all make 0.55 s, just past the 0.5 s grace; the obstacle still below then
    // counts.
    Frames(6);
    EXPECT_EQ(ends, 2) << "and crashes once the grace is over";
    EXPECT_FLOAT_EQ(hero->GraceLeft(), 0.0f);
}

// The points lie on y = 4t(1 - t): the peak of 1 comes at t = 0.5 and the start height again at t
// = 1. The curve is not clamped there, so t = 2 gives 4 * 2 * -1 = -8.
TEST_F(PlayerControllerTest, ParabolicThrow) {
    struct Case {
        float t;
        float y;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.5f, 1.0f}, Case{1.0f, 0.0f}, Case{2.0f, -8.0f}}) {
        EXPECT_FLOAT_EQ(PlayerController::GetParabolicThrowY(c.t), c.y) << c.t;
    }
}

}  // namespace
}  // namespace RolvexTest
