// A new player's first runs through the shipped screens, headless: the lane
// hint shows until both ways have been steered, lets every tap through, and
// once learned never shows again, also after a restart that reads the
// preferences back from the file. Swipes steer their own way wherever they
// start on the in-game screen.

#include <gtest/gtest.h>

#include <string>

#include "screens/FirstRunHint.h"
#include "scenes/SessionFixture.h"

namespace RolvexTest {
namespace {

class FirstRunSessionTest : public SessionFixture {
protected:
    GameObject* HintHalf(const char* name) { return FindChild(Canvas().PanelGame()->GetTransform(), name); }
    bool HintShows(const char* name) {
        GameObject* half = HintHalf(name);
        EXPECT_NE(half, nullptr) << name;
        return half != nullptr && half->ActiveInHierarchy();
    }
    // The middle of a half's hint card, once the menu's closing has gone: what a finger
    // touches there is the lane button under the card.
    glm::vec2 HintSpot(const char* name, const char* laneButton) {
        const glm::vec2 at = HintHalf(name)->GetComponent<Nuvra::Platform::RectTransform>()->ScreenRect().Center();
        const Transform& button = ButtonOf(Canvas().PanelGame(), laneButton).GetTransform();
        EXPECT_TRUE(FramesUntil(
            [&] {
                const Nuvra::Platform::Graphic* hit = Nuvra::Platform::EventSystem::Raycast(at);
                return hit != nullptr && &hit->GetTransform() == &button;
            },
            60))
            << "the hint catches no finger";
        return at;
    }
    void TapOnHint(const char* name, const char* laneButton) {
        const glm::vec2 at = HintSpot(name, laneButton);
        Swipe(at, at, 0);
    }
    void StartRun() {
        ASSERT_TRUE(IsOpen(Canvas().PanelMainMenu()));
        Tap(ButtonOf(Canvas().PanelMainMenu(), "StartButton"));
        ASSERT_TRUE(IsOpen(Canvas().PanelGame()));
    }
    // Nobody steers: the hero meets an obstacle; then back to the menu.
    void LoseTheRun() {
        ASSERT_TRUE(FramesUntil([] { return IsOpen(Canvas().PanelGameOver()); }, 60 * 60));
        Tap(ButtonOf(Canvas().PanelGameOver(), "MainMenuButton"));
        ASSERT_TRUE(FramesUntil([] { return IsOpen(Canvas().PanelMainMenu()); }, 20 * 60));
    }
    int Lane() const { return parts_.Hero->CurrentLane(); }
    static glm::vec2 Half(float x) {
        return {x * static_cast<float>(Nuvra::Platform::Screen::Width()),
                0.5f * static_cast<float>(Nuvra::Platform::Screen::Height())};
    }
};

TEST_F(FirstRunSessionTest, TheLaneHintTeachesBothWaysOnceAndNeverShowsAgain) {
    Launch(assets_.Services, 3);
    ASSERT_TRUE(MenuOpens());
    StartRun();
    EXPECT_TRUE(HintShows("LaneHintLeft")) << "a first run shows how to steer";
    EXPECT_TRUE(HintShows("LaneHintRight"));

    const int lane = Lane();
    {
        const glm::vec2 at = HintSpot("LaneHintLeft", "TapLeft");
        AllocationCounter counter;
        Swipe(at, at, 0);
        EXPECT_EQ(counter.Count(), 0) << "learning a way in a run allocates nothing";
    }
    EXPECT_EQ(Lane(), lane + 1) << "a tap on the hint steers: it takes no pointer";
    EXPECT_FALSE(HintShows("LaneHintLeft")) << "that way is learned";
    EXPECT_TRUE(HintShows("LaneHintRight"));
    LoseTheRun();

    StartRun();
    EXPECT_FALSE(HintShows("LaneHintLeft"));
    EXPECT_TRUE(HintShows("LaneHintRight")) << "the next run still asks for the other way";
    {
        const glm::vec2 at = HintSpot("LaneHintRight", "TapRight");
        AllocationCounter counter;
        Swipe(at, at, 0);
        EXPECT_EQ(counter.Count(), 0) << "nor learning the last one";
    }
    EXPECT_EQ(Lane(), -1);
    EXPECT_FALSE(HintShows("LaneHintRight"));
    LoseTheRun();
    const auto rows = Nuvra::Tests::RawRows(folder_.Path() / "prefs.sqlite");
    const auto learned = rows.find(std::string(FirstRunHint::LearnedKey));
    ASSERT_NE(learned, rows.end()) << "in the preferences file once the run has ended";
    EXPECT_EQ(learned->second, "1");

    StartRun();
    EXPECT_FALSE(HintShows("LaneHintLeft")) << "never again";
    EXPECT_FALSE(HintShows("LaneHintRight"));
    LoseTheRun();

    RelaunchFromDisk(4);
    ASSERT_TRUE(MenuOpens());
    StartRun();
    EXPECT_FALSE(HintShows("LaneHintLeft")) << "never again, after a restart";
    EXPECT_FALSE(HintShows("LaneHintRight"));
}

// Learned in the middle of a run and the game quits before it ends: the quit keeps it.
TEST_F(FirstRunSessionTest, BothWaysLearnedAndTheGameQuitsMidRunTheHintStaysLearned) {
    Launch(assets_.Services, 3);
    ASSERT_TRUE(MenuOpens());
    StartRun();
    TapOnHint("LaneHintLeft", "TapLeft");
    TapOnHint("LaneHintRight", "TapRight");
    ASSERT_TRUE(IsOpen(Canvas().PanelGame())) << "still running";
    RelaunchFromDisk(4);
    ASSERT_TRUE(MenuOpens());
    StartRun();
    EXPECT_FALSE(HintShows("LaneHintLeft"));
    EXPECT_FALSE(HintShows("LaneHintRight"));
}

// Each gesture at the start of a run of its own, from a lane set by hand: the
// first pieces leave the hero time to go anywhere.
TEST_F(FirstRunSessionTest, ASwipeSteersItsOwnWayWhereverItStartsAndATapStaysATap) {
    Launch(assets_.Services, 5);
    ASSERT_TRUE(MenuOpens());
    struct Case {
        const char* what;
        int from;  // the lane before the finger lands (a left tap goes one up)
        float start, end;  // across the window, 0 left to 1 right
        float rise;  // upwards, as a share of the window's height
        int to;
    };
    const Case cases[] = {
        {"a swipe left starting on the right half moves left", 0, 0.7f, 0.35f, 0.0f, +1},
        {"a swipe right starting on the left half moves right", 0, 0.3f, 0.65f, 0.0f, -1},
        {"a swipe left on the left half moves one lane", 0, 0.4f, 0.1f, 0.0f, +1},
        {"a swipe right on the right half moves one lane", 0, 0.6f, 0.9f, 0.0f, -1},
        {"from the top lane, a swipe left from the right half stays there", +1, 0.8f, 0.5f, 0.0f, +1},
        {"from the bottom lane, a swipe left from the right half goes one up", -1, 0.8f, 0.5f, 0.0f, 0},
        {"a finger that wobbles is a tap", 0, 0.7f, 0.68f, 0.0f, -1},
        {"a swipe upwards is a tap", 0, 0.3f, 0.45f, 0.3f, +1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartRun();
        parts_.Hero->GoToLane(c.from);
        Frames(1);
        glm::vec2 end = Half(c.end);
        end.y += c.rise * static_cast<float>(Nuvra::Platform::Screen::Height());
        Swipe(Half(c.start), end);
        EXPECT_EQ(Lane(), c.to);
        EXPECT_TRUE(IsOpen(Canvas().PanelGame())) << "the run was still on";
        LoseTheRun();
    }

    // A flick whose moves never reached the game: the release alone tells the swipe.
    StartRun();
    {
        AllocationCounter counter;
        Swipe(Half(0.8f), Half(0.4f), 0);
        EXPECT_EQ(counter.Count(), 0) << "a swipe in a run allocates nothing";
    }
    EXPECT_EQ(Lane(), +1);
}

}  // namespace
}  // namespace RolvexTest
