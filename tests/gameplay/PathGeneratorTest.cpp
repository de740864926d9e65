/*
 * Turns a drum of path pieces frame by frame and checks where pieces land, what they hold, how
 * fast the drum runs and when the sky changes. MakeDrum builds the drum and records its fills, but
 * the ring is laid on the drum's first frame, so tests run that frame before they start a run.
 * Handlers added after it see recycled pieces until the next reset. RunFastHero turns the drum
 * quickly enough for long counts. The last tests compare two shortcuts, the search near an angle
 * and the hero's ground ray, with a full look.
 */
#include <gtest/gtest.h>

#include "gameplay/GameplayFixture.h"
#include "platform/render/RenderSettings.h"

namespace RolvexTest {
namespace {

using Nuvra::Platform::Material;
using Nuvra::Platform::RenderSettings;
using Nuvra::Platform::Transform;

// Two ambients of 12 and 7 pieces with different fog, so a change shows both in the count and in
// the colour. The unequal lengths put the changes at 12, 19 and 31, which tells whose duration was
// used.
GameDefinitions TwoAmbients() {
    GameDefinitions d = SmallDefinitions();
    AmbientDef second = d.ambients[0];
    second.Duration = 7;
    second.FogColor = {0.1f, 0.2f, 0.3f, 1.0f};
    d.ambients[0].Duration = 12;
    d.ambients.push_back(second);
    d.charactersShopData.push_back({"Blur", 100.0f, 0});  // about one piece per frame at a 0.05 s step
    return d;
}

class PathGeneratorTest : public GameplayFixture {
protected:
    explicit PathGeneratorTest(GameDefinitions definitions = TwoAmbients()) : GameplayFixture(std::move(definitions)) {}

    // A ramp of 0 seconds, the default, means full speed from the start. With a ramp the curve
    // scales the hero's speed from a quarter up to all of it.
    PathGenerator* MakeDrum(int pieces, float radius = 10.0f, float rampSeconds = 0.0f) {
        DrumSettings settings;
        settings.NumPaths = pieces;
        settings.Radius = radius;
        settings.AccelerationDuration = rampSeconds;
        settings.AccelerationCurve = AnimationCurve::Linear(0.0f, 0.25f, 1.0f, 1.0f);
        // The first ambient's sky is blue and the second's red, so a test can tell by _TopColor
        // which one is set.
        auto sky = std::make_shared<Material>();
        sky->SetColor("_TopColor", {0, 0, 1, 1});
        auto other = std::make_shared<Material>();
        other->SetColor("_TopColor", {1, 0, 0, 1});
        drum = GameObject::Create("PathGenerator")
                   ->AddComponent<PathGenerator>(settings, std::vector<Template>(3, CellTemplate()),
                                                 std::vector<std::shared_ptr<const Material>>{sky, other});
        // The count has already gone up when the event is raised, hence the - 1: the first piece
        // reports progress 0. Subscribing before the first frame is what lets the list include the
        // laid ring.
        drum->OnPieceFilled.Subscribe(Nuvra::Platform::Event<const Transform&>::Handler::FromCallable(
            [this](const Transform& piece) { filled.push_back({drum->PathPiecesPlaced() - 1, &piece}); }));
        return drum;
    }
    // Turns 100 * 0.05 = 5 degrees a frame. Hero and step are set before StartGame, so the run has
    // them from its first step.
    void RunFastHero() {
        save->SetCurrentHero(2);
        backend_.SetFixedStep(0.05);
        manager->StartGame();
    }
    // One fill of a piece. Pieces are reused, so the pointer leads to what the piece holds now,
    // not to what it held at this progress; read the cells before the piece is recycled.
    struct Filled {
        int progress;
        const Transform* piece;
    };
    PathGenerator* drum = nullptr;
    std::vector<Filled> filled;
};

TEST(PathGeometryTest, AngleBetweenElements) {
    // The angle is twice atan(half the length / radius): atan(0.5 / 10) is 2.8624 degrees, doubled
    // 5.7248. Half the radius gives a little less than twice the angle.
    EXPECT_NEAR(PathGenerator::CalculateAngleBetweenElements(1.0f, 10.0f), 5.7248f, 1e-3f);
    EXPECT_NEAR(PathGenerator::CalculateAngleBetweenElements(1.0f, 5.0f), 11.4212f, 1e-3f);
}

TEST(PathGeometryTest, RecycleWindowExcludesItsEnds) {
    struct Case {
        float angle;
        bool recycled;
    };
    // A piece leaving the front passes 0 and goes on down from 360. The five degrees above 355
    // keep it in place until it is well past, and the window's lower end at 180 spares the pieces
    // still ahead.
    for (const Case& c : {Case{180.0f, false}, Case{180.01f, true}, Case{354.99f, true}, Case{355.0f, false},
                          Case{0.0f, false}, Case{359.0f, false}}) {
        EXPECT_EQ(PathGenerator::InRecycleWindow(c.angle), c.recycled) << c.angle;
    }
}

TEST(PlacementScheduleTest, RowsChangeAtTheirBoundaries) {
    struct Case {
        int progress;
        int min;
        int max;
        float prob;
    };
    // Both ends of several rows are listed, to catch a boundary that is off by one. The schedule
    // repeats after 1000 pieces: 1000 gives the row of 0, and 1010 the row of 10.
    const Case cases[] = {{0, 10, 10, 0.7f},   {9, 10, 10, 0.7f},  {10, 3, 7, 0.1f},   {49, 3, 7, 0.1f},
                          {50, 5, 7, 0.3f},    {99, 5, 7, 0.3f},   {100, 2, 8, 0.6f},  {199, 2, 8, 0.6f},
                          {200, 3, 5, 0.5f},   {300, 3, 4, 0.7f},  {400, 3, 6, 0.2f},  {500, 6, 8, 0.4f},
                          {600, 4, 4, 0.5f},   {700, 3, 5, 0.5f},  {800, 5, 5, 0.7f},  {899, 5, 5, 0.7f},
                          {900, 2, 2, 0.9f},   {949, 2, 2, 0.9f},  {950, 5, 5, 0.1f},  {999, 5, 5, 0.1f},
                          {1000, 10, 10, 0.7f}, {1010, 3, 7, 0.1f}};
    PathGenerator::ObstaclePlacement placement;
    for (const Case& c : cases) {
        placement.Update(c.progress);
        EXPECT_EQ(placement.MinLaneChange, c.min) << c.progress;
        EXPECT_EQ(placement.MaxLaneChange, c.max) << c.progress;
        EXPECT_FLOAT_EQ(placement.ObstacleProb, c.prob) << c.progress;
    }
    // Going back from 1010 to 100 must give the row for 100 again. Its range of 2 to 8 includes
    // both ends, and the draws are random, so many are taken.
    placement.Update(100);
    for (int i = 0; i < 200; ++i) {
        const int next = placement.GetNextFreeLaneChange();
        EXPECT_GE(next, 2);
        EXPECT_LE(next, 8);
    }
}

TEST_F(PathGeneratorTest, ResetLaysTheRingWithProgressInOrder) {
    MakeDrum(6);
    Frames(1);
    ASSERT_EQ(filled.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(filled[static_cast<std::size_t>(i)].progress, i);
    EXPECT_EQ(drum->PathPiecesPlaced(), 6);
    EXPECT_EQ(drum->PathPieces()[0]->GetGameObject().Name(), "PathPivot_0");
    // The piece at index i lies i steps from the front, so index 2 is two steps along.
    EXPECT_NEAR(PathGenerator::PieceAngle(*drum->PathPieces()[2]), 2 * drum->AngleBetweenElements(), 1e-3f);
    // The centre is raised by the radius, which puts the ring's lowest point at height 0.
    EXPECT_FLOAT_EQ(drum->GetTransform().Position().y, 10.0f);
    EXPECT_EQ(RenderSettings::FogColor(), TwoAmbients().ambients[0].FogColor) << "a reset sets the sky at once";
    EXPECT_EQ(RenderSettings::SkyMaterial()->GetColor("_TopColor"), Nuvra::Platform::Color(0, 0, 1, 1));
}

TEST_F(PathGeneratorTest, FirstRecycledPieceGetsTheNextProgressAndScores) {
    MakeDrum(6);
    Frames(1);
    RunFastHero();
    int passed = 0;
    PathGenerator::OnPathRotatedToEnd.Subscribe(Nuvra::Platform::Delegate<void()>::FromCallable([&] { ++passed; }));
    while (filled.size() == 6) Frames(1);
    // Entries 0 to 5 are the laid ring, so entry 6 is the first recycled piece. It is the front
    // piece used again, not a new object.
    EXPECT_EQ(filled[6].progress, 6);
    EXPECT_EQ(filled[6].piece->GetGameObject().Name(), "PathPivot_0");
    EXPECT_EQ(passed, 1);
    // Moving it to the back keeps the ring in order of progress, with the next piece to be
    // recycled at the front.
    EXPECT_EQ(drum->PathPieces().back(), filled[6].piece) << "moved to the back of the ring";
}

TEST_F(PathGeneratorTest, SpeedRampsFromTheCurveStartToTheHeroSpeed) {
    MakeDrum(6, 10.0f, 1.0f);
    Frames(1);
    save->SetCurrentHero(1);
    manager->StartGame();
    EXPECT_FLOAT_EQ(drum->CurrentRotationSpeed(), 30.0f * 0.25f) << "the first step runs inside the start";
    // Half of the one-second ramp, where the line from 0.25 to 1 gives about 0.625 of 30, or
    // 18.75. The bounds are loose, so a frame more or less does not matter.
    Frames(30);
    EXPECT_GT(drum->CurrentRotationSpeed(), 7.5f);
    EXPECT_LT(drum->CurrentRotationSpeed(), 30.0f);
    // 61 frames in all, one more than the ramp's 60, so the speed has settled on exactly 30.
    Frames(31);
    EXPECT_FLOAT_EQ(drum->CurrentRotationSpeed(), 30.0f);
    manager->EndGame();
    EXPECT_FLOAT_EQ(drum->CurrentRotationSpeed(), 0.0f) << "the drum stops at once";
}

// The second ambient lasts, so no later change blurs the one under test.
class ContinuedDrumTest : public PathGeneratorTest {
protected:
    // The definitions have to be ready before the base is constructed, so a lambda called on the
    // spot changes them inside the initializer.
    ContinuedDrumTest() : PathGeneratorTest([] {
        GameDefinitions d = TwoAmbients();
        d.ambients[1].Duration = 100000;
        return d;
    }()) {}
};

TEST_F(ContinuedDrumTest, AContinuedRunEasesUpAgainAndASkyChangeTheCrashCutShortPlaysOn) {
    MakeDrum(6, 10.0f, 1.0f);
    Frames(1);
    save->SetCurrentHero(1);
    manager->StartGame();
    while (drum->CurrentAmbient() == 0) Frames(1);
    // The ambient's index changes when the sky change begins, not when it ends, so the loop above
    // stops before the wait and the blend.
    Frames(3 * 60);  // the 2 s wait, then a second of the blend
    manager->EndGame();
    const Nuvra::Platform::Color halfway = RenderSettings::FogColor();
    // Makes sure the crash came before the blend was done; a finished blend would make the checks
    // below pass without proving anything.
    ASSERT_NE(halfway, TwoAmbients().ambients[1].FogColor);
    // Longer than the rest of the change would take, so an unchanged colour means it stopped and
    // is not just slow.
    Frames(6 * 60);
    EXPECT_EQ(RenderSettings::FogColor(), halfway) << "a run's end stops the change where it was";
    EXPECT_FLOAT_EQ(drum->CurrentRotationSpeed(), 0.0f);

    // Called on the drum itself, without the manager, so the drum alone has to take up both the
    // ramp and the sky change.
    drum->Accelerate();
    EXPECT_FLOAT_EQ(drum->CurrentRotationSpeed(), 30.0f * 0.25f) << "from the ramp's start, as a run begins";
    Frames(61);
    EXPECT_FLOAT_EQ(drum->CurrentRotationSpeed(), 30.0f);
    Frames(7 * 60);
    EXPECT_EQ(RenderSettings::FogColor(), TwoAmbients().ambients[1].FogColor) << "the change reaches its ambient";
    EXPECT_EQ(drum->CurrentAmbient(), 1);
}

TEST_F(PathGeneratorTest, NoRampMeansFullSpeedAtOnce) {
    MakeDrum(6, 10.0f, 0.0f);
    Frames(1);
    save->SetCurrentHero(1);
    manager->StartGame();
    // The curve is not used at all; its start would give 7.5.
    EXPECT_FLOAT_EQ(drum->CurrentRotationSpeed(), 30.0f);
}

TEST_F(PathGeneratorTest, AmbientChangesOnDurationAndSpreadsTenPercentPerPiece) {
    MakeDrum(4);
    Frames(1);
    RunFastHero();
    std::vector<std::pair<int, int>> changes;  // progress and new ambient
    int ambient = 0;
    std::vector<float> probs;
    // Added after the ring of 4 was laid, so the first call is for progress 4 and probs[i] belongs
    // to progress i + 4.
    drum->OnPieceFilled.Subscribe(Nuvra::Platform::Event<const Transform&>::Handler::FromCallable(
        [&](const Transform&) {
            if (drum->CurrentAmbient() != ambient) {
                ambient = drum->CurrentAmbient();
                changes.push_back({drum->PathPiecesPlaced() - 1, ambient});
            }
            probs.push_back(drum->AmbientChangeProb());
        }));
    while (drum->PathPiecesPlaced() < 40) Frames(1);
    ASSERT_GE(changes.size(), 3u);
    // Each change counts from the one before it: 12, then 12 + 7 = 19, then 19 + 12 = 31, back
    // under the first ambient's duration.
    EXPECT_EQ(changes[0], (std::pair<int, int>{12, 1})) << "the piece that receives progress 12 switches";
    EXPECT_EQ(changes[1], (std::pair<int, int>{19, 0})) << "then the second ambient's 7 pieces";
    EXPECT_EQ(changes[2], (std::pair<int, int>{31, 1}));
    // Pieces 4.. are recycled ones: 0.1 is set at the change, then grows 0.1 per piece.
    const std::size_t atChange = 12 - 4;
    // The handler runs after the piece's own growth, so the piece that switches already reads 0.1
    // + 0.1 = 0.2.
    EXPECT_NEAR(probs[atChange], 0.2f, 1e-5f);
    EXPECT_NEAR(probs[atChange + 1], 0.3f, 1e-5f);
}

TEST_F(PathGeneratorTest, AChosenFirstAmbientStartsEveryRunAndOneOutOfRangeKeepsTheFirst) {
    MakeDrum(4);
    // Set before the first frame, because the first reset, which reads it, runs there.
    drum->SetFirstAmbient(1);
    Frames(1);
    EXPECT_EQ(drum->CurrentAmbient(), 1);
    EXPECT_EQ(RenderSettings::FogColor(), TwoAmbients().ambients[1].FogColor) << "its sky at once";
    EXPECT_EQ(drum->NextAmbientChange(), TwoAmbients().ambients[1].Duration);
    // Only 0 and 1 exist. The bad index takes effect at the reset and gives ambient 0; the earlier
    // choice of 1 is not kept.
    drum->SetFirstAmbient(2);
    manager->ResetGame();
    EXPECT_EQ(drum->CurrentAmbient(), 0);
}

TEST_F(PathGeneratorTest, PlacementGuaranteesHoldOverManyPieces) {
    MakeDrum(12);
    Frames(1);
    RunFastHero();
    // A copy of what a piece held when it was filled. With 12 pieces in use the cells are soon
    // refilled, so they can't be read after the run.
    struct Row {
        int progress;
        int freeLane;
        bool obstacle[3];
        bool star[3];
        bool side[3];
    };
    std::vector<Row> rows;
    auto record = Nuvra::Platform::Event<const Transform&>::Handler::FromCallable([&](const Transform& piece) {
        Row row{drum->PathPiecesPlaced() - 1, drum->FreeLane(), {}, {}, {}};
        for (std::size_t i = 0; i < 3; ++i) {
            // Child i of a piece is the cell of lane i, with 1 in the middle.
            const auto* cell = piece.GetChild(i)->GetGameObject().GetComponent<PathElement>();
            row.obstacle[i] = cell->HasObstacle();
            row.star[i] = cell->HasStar();
            row.side[i] = cell->HasSideProp();
        }
        rows.push_back(row);
    });
    drum->OnPieceFilled.Subscribe(record);
    while (drum->PathPiecesPlaced() < 20000) Frames(1);
    ASSERT_GE(rows.size(), 19000u);
    int moves = 0;
    // Starts at 1 because the rules on moves compare a piece with the one before it.
    for (std::size_t k = 1; k < rows.size(); ++k) {
        const Row& row = rows[k];
        const Row& before = rows[k - 1];
        ASSERT_EQ(row.progress, before.progress + 1);
        ASSERT_FALSE(row.obstacle[row.freeLane]) << "free lane blocked at " << row.progress;
        if (row.freeLane != before.freeLane) {
            ++moves;
            // On a move both the old and the new free lane are open in the same piece, which gives
            // the hero room to cross. Blocking the old lane one piece too early would close the
            // way.
            ASSERT_FALSE(row.obstacle[before.freeLane]) << "old free lane blocked on the move at " << row.progress;
            // Exactly one of the two lanes must be the middle one, so 0 to 1 and 2 to 1 pass while
            // a jump from 0 to 2 fails.
            ASSERT_TRUE((before.freeLane == 1) != (row.freeLane == 1)) << "moves go between the middle and a side";
        }
        for (int i = 0; i < 3; ++i) ASSERT_FALSE(row.obstacle[i] && row.star[i]);
        ASSERT_FALSE(row.side[1]) << "no decoration on the middle lane";
        ASSERT_EQ(row.side[0], row.side[2]) << "separation places both sides at once";
        // The decoration kind has Separation 3: one piece in three, counted across runs.
        if (k >= 3) {
            // A pattern with a period of 3 has to match the piece three places back, whichever
            // piece the recording began with.
            ASSERT_EQ(row.side[0], rows[k - 3].side[0]) << row.progress;
        }
    }
    // The checks on moves mean nothing if the free lane hardly moves, so a good number of them is
    // required.
    EXPECT_GT(moves, 1000);
}

TEST_F(PathGeneratorTest, FirstPiecesHoldNoGemsAndProgressZeroNoObstacle) {
    MakeDrum(12);
    for (int seed = 1; seed <= 30; ++seed) {
        // Seeded before the reset, so the ring is drawn from this seed and a failure can be
        // repeated.
        Nuvra::Platform::Random::InitState(static_cast<std::uint64_t>(seed));
        // Without this, entries 0 and 1 would still be those of an earlier reset, and their
        // progress would not match k.
        filled.clear();
        manager->ResetGame();
        if (filled.empty()) Frames(1);  // the first reset runs on the drum's first frame
        ASSERT_GE(filled.size(), 2u);
        for (std::size_t k = 0; k < 2; ++k) {
            for (std::size_t lane = 0; lane < 3; ++lane) {
                const auto* cell = filled[k].piece->GetChild(lane)->GetGameObject().GetComponent<PathElement>();
                EXPECT_FALSE(cell->HasStar()) << "progress " << k;
                if (k == 0) {
                    EXPECT_FALSE(cell->HasObstacle());
                }
            }
        }
    }
}

}  // namespace
}  // namespace RolvexTest

namespace RolvexTest {
namespace {

// The ring is evenly spaced, so the pieces near an angle come from the first
// piece's angle alone; they are the ones a look at every piece would pick.
TEST_F(PathGeneratorTest, PiecesNearAnAngleAreTheOnesAtThatAngle) {
    MakeDrum(24);
    Frames(1);
    RunFastHero();
    const float step = drum->AngleBetweenElements();
    constexpr float Slack = 1e-3f;  // pieces this close to the edge may fall either way
    for (int frame = 0; frame < 400; ++frame) {
        Frames(1);
        // 0, 1 and 359.5 make the search cross the join between 360 and 0, where a plain
        // comparison of angles goes wrong.
        for (float angle : {0.0f, 1.0f, 359.5f, 30.0f, 120.0f, 200.0f}) {
            // The narrow window, 0.8 of a step wide, holds one piece at most and often none; the
            // wide one spans three steps.
            for (float half : {0.4f * step, 1.5f * step}) {
                std::vector<bool> visited(drum->PathPieces().size(), false);
                // The callback gets an index into PathPieces. A failed ASSERT in it leaves only
                // the callback, not the test.
                drum->ForEachPieceNear(angle, half, [&](std::size_t i) {
                    ASSERT_FALSE(visited[i]) << "visited twice";
                    visited[i] = true;
                });
                for (std::size_t i = 0; i < visited.size(); ++i) {
                    // The shorter way round the circle: from 359.5 to 1 the plain difference is
                    // 358.5, and 360 - 358.5 gives the true 1.5.
                    float d = std::fmod(std::abs(PathGenerator::PieceAngle(*drum->PathPieces()[i]) - angle), 360.0f);
                    d = std::min(d, 360.0f - d);
                    if (d < half - Slack) {
                        ASSERT_TRUE(visited[i]) << "piece " << i << " at " << d << " from " << angle;
                    } else if (d > half + Slack) {
                        ASSERT_FALSE(visited[i]) << "piece " << i << " at " << d << " from " << angle;
                    }
                }
            }
        }
    }
}

// The hero on the drum casts only against the cells under it, yet misses
// nothing a cast against every collider finds: no gem stays under it, and an
// obstacle within half a unit always ends the run in that frame.
TEST_F(PathGeneratorTest, GroundRayOnTheDrumMissesNothingAFullCastFinds) {
    MakeDrum(24);
    MakeHero({0.0f, 0.05f, 0.0f});
    // Gives the hero the drum to look up the cells below it, which is the shortcut under test.
    hero->SetGround(*drum);
    int ends = 0;
    GameManager::OnEndGame.Subscribe(Nuvra::Platform::Delegate<void()>::FromCallable([&] { ++ends; }));
    save->SetCurrentHero(1);
    Frames(1);
    int checkedHits = 0;
    for (int run = 0; run < 6; ++run) {
        manager->ResetGame();
        manager->StartGame();
        const int endsBefore = ends;
        // The hero stays in the middle lane, so an obstacle is bound to come; the limit only keeps
        // a missed crash from looping forever.
        for (int frame = 0; frame < 3000 && ends == endsBefore; ++frame) {
            Frames(1);
            if (ends != endsBefore) break;  // the crash frame: the hero has started its fall
            const glm::vec3 position = hero->GetTransform().Position();
            // The full cast, made from the hero's place after its own update, so whatever it finds
            // is what the hero left there.
            for (const auto& hit : Nuvra::Platform::Physics::RaycastAll(position, {0.0f, -1.0f, 0.0f}, 1.0f)) {
                const auto* cell = hit.collider->GetGameObject().GetComponent<PathElement>();
                ASSERT_NE(cell, nullptr);
                ++checkedHits;
                ASSERT_FALSE(cell->HasStar()) << "a gem left under the hero in run " << run;
                if (cell->HasObstacle()) {
                    const glm::vec3 offset = cell->GetTransform().Position() - position;
                    // Compares squares, so 0.25 stands for half a unit and no root is needed.
                    ASSERT_GT(glm::dot(offset, offset), 0.25f) << "an obstacle within half a unit, no crash";
                }
            }
        }
        ASSERT_GT(ends, endsBefore) << "the middle lane is blocked within a few dozen pieces";
    }
    // Shows that the full cast did find cells; with no hits the checks inside the loop would never
    // have run.
    EXPECT_GT(checkedHits, 1000);
    EXPECT_GT(save->Gems(), 0) << "gems passed under the hero and were taken";
}

}  // namespace
}  // namespace RolvexTest
