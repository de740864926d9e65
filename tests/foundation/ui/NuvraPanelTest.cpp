// The panel's four-state life, its hooks and events, its animations through the
// animator's PANEL_OPEN and PANEL_CLOSE groups, handlers attached once, and
// panels destroyed while their animations play.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/ui/NuvraButton.h"
#include "foundation/ui/NuvraPanel.h"
#include "foundation/ui/tween/TweenTestSupport.h"
#include "foundation/ui/tween/TweenerAnimator.h"
#include "platform/core/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

using namespace Nuvra::Platform;
using namespace Nuvra::UI;
using RolvexTest::Fade;
using RolvexTest::Step;
using State = NuvraPanel::State;

namespace {

// Drives panels through Open and Close frame by frame and checks their state, visibility, hook
// order and fade values. MakePanel builds a panel over tagged fades, and RecordingPanel logs each
// hook together with the state at that moment, so order and timing compare as one list. Open
// reaches its final state within the call while its fade still plays. Close passes through Closing
// until the fade ends, or finishes within the call when there is nothing to play. The last tests
// destroy panels mid-animation and tap a real button to count attached handlers.
const char* StateName(State state) {
    switch (state) {
        case State::Closed:
            return "Closed";
        case State::Opening:
            return "Opening";
        case State::Open:
            return "Open";
        case State::Closing:
            return "Closing";
    }
    // Reached only by a value outside the four states. The switch has no default, so compilers
    // that warn about unhandled enumerators can point to a newly added state.
    return "?";
}

// Writes each hook and event as "<what>@<state when it ran>", and attaches one
// handler per stretch the way screens do, to the events the test hands it.
class RecordingPanel final : public NuvraPanel {
public:
    std::vector<std::string> log;
    // Null means that the matching hook attaches nothing. Tests set these after the panel is built
    // and before its first Open, because the hooks read them at each run.
    Event<>* shownEvent = nullptr;  // subscribed while shown
    Event<>* openEvent = nullptr;   // a button's click, attached while open
    int shownHeard = 0;
    int openHeard = 0;

protected:
    // This override replaces the base Awake and so has to call it. The two listeners go first, so
    // they are in place for anything raised from there on.
    void Awake() override {
        OnOpen.Subscribe(Delegate<void()>::FromCallable([this] { Record("OnOpen"); }));
        OnClose.Subscribe(Delegate<void()>::FromCallable([this] { Record("OnClose"); }));
        NuvraPanel::Awake();
    }
    void ActivatePanel() override {
        Record("ActivatePanel");
        // The handler is named as a template argument, so every run of the hook asks for the same
        // one; a repeat while it is attached leaves a single subscription.
        if (shownEvent != nullptr) AttachWhileShown<&RecordingPanel::OnShownEvent>(*shownEvent);
    }
    void ActivateControls() override {
        Record("ActivateControls");
        if (openEvent != nullptr) AttachWhileOpen<&RecordingPanel::OnOpenEvent>(*openEvent);
    }
    // Only records. The subscription made in ActivateControls is removed without any code here, so
    // detaching is the base panel's work.
    void DeactivateControls() override { Record("DeactivateControls"); }
    void DeactivatePanel() override { Record("DeactivatePanel"); }

private:
    // The state is read at the moment of the call, so "OnOpen@Closed" says that the event was
    // raised before the state changed.
    void Record(const char* what) { log.push_back(std::string(what) + "@" + StateName(CurrentState())); }
    void OnShownEvent() { ++shownHeard; }
    void OnOpenEvent() { ++openHeard; }
};

// Opening: 10 frames from 0 to 1; closing: 6 frames from 1 to 0.
const Fade Opening{.tag = TweenerTags::PANEL_OPEN, .duration = 10 * Step};
// Three of its six frames bring the alpha from 1 to 0.5, the midpoint a later test checks.
const Fade Closing{.tag = TweenerTags::PANEL_CLOSE, .duration = 6 * Step, .from = 1.0f, .to = 0.0f};
// Well above the 10 frames of the opening and the 6 of the closing, even one after the other.
constexpr int Settle = 30;  // frames after which every animation here has finished

// What a test panel is built with.
struct Parts {
    bool animator = true;
    bool opening = true;
    bool closing = true;
};

class NuvraPanelTest : public RolvexTest::TweenFixture {
protected:
    /// A panel over one child per group, built as a template builds it.
    RecordingPanel* MakePanel(Parts parts = {}) {
        GameObject* root = Build([&](GameObject& object) {
            if (parts.animator) object.AddComponent<TweenerAnimator>();
            // The two fade pointers are set only for groups that are built; a test that leaves a
            // group out must not read its pointer.
            if (parts.opening) open = AddFade(*GameObject::Create("opening", &object.GetTransform()), Opening);
            if (parts.closing) close = AddFade(*GameObject::Create("closing", &object.GetTransform()), Closing);
            // Added last, so that the animator and both fades already exist when the panel wakes.
            object.AddComponent<RecordingPanel>();
        });
        return root->GetComponent<RecordingPanel>();
    }

    // These belong to the child objects and die with the panel, so they are good only for the
    // panel built last and only while it lives.
    TweenerCanvasGroupAlfa* open = nullptr;
    TweenerCanvasGroupAlfa* close = nullptr;
};

TEST_F(NuvraPanelTest, ACreatedPanelIsHiddenClosedAndHasDeactivatedOnce) {
    RecordingPanel* panel = MakePanel();
    EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel->CurrentState(), State::Closed);
    EXPECT_EQ(panel->log, (std::vector<std::string>{"DeactivatePanel@Closed"}));
}

TEST_F(NuvraPanelTest, HooksAndEventsRunInOrderOverOneOpenAndClose) {
    RecordingPanel* panel = MakePanel();
    // Drops the DeactivatePanel entry that creation leaves, so the lists below hold only what Open
    // and Close cause.
    panel->log.clear();

    panel->Open();
    EXPECT_EQ(panel->log, (std::vector<std::string>{"OnOpen@Closed", "ActivatePanel@Closed", "ActivateControls@Open"}))
        << "OnOpen before ActivatePanel; controls attached at once, while the opening plays";
    panel->log.clear();
    Frames(Settle);
    // The end of the opening runs no hook, as the panel has counted as open since the call itself.
    EXPECT_TRUE(panel->log.empty());

    panel->Close();
    EXPECT_EQ(panel->log, (std::vector<std::string>{"OnClose@Open", "DeactivateControls@Open"}))
        << "OnClose before the controls go, and the controls go before the closing plays";
    panel->log.clear();
    Frames(Settle);
    EXPECT_EQ(panel->log, (std::vector<std::string>{"DeactivatePanel@Closed"})) << "hidden when the closing ends";
}

// Every state the panel can be in, and each trigger from it.
TEST_F(NuvraPanelTest, EachTransitionEndsInItsState) {
    struct Case {
        const char* name;
        // A std::function, because most of these lambdas capture the fixture to advance its
        // frames.
        std::function<void(NuvraPanel&)> reach;  // from a fresh panel to the starting state
        bool open;                               // the trigger: Open() or Close()
        State during;                            // right after the trigger
        bool shownDuring;
        State after;  // once every animation has finished
        bool shownAfter;
    };
    auto none = [](NuvraPanel&) {};
    // Stops 3 frames into the 10 of the opening. The state is already Open by then; what differs
    // from the fully opened case is that the fade is still playing.
    auto opening = [this](NuvraPanel& p) {
        p.Open();
        Frames(3);
    };
    auto opened = [this](NuvraPanel& p) {
        p.Open();
        Frames(Settle);
    };
    // Lets the opening finish first, then stops 2 frames into the 6 of the closing, so that the
    // trigger finds it still playing.
    auto closing = [this](NuvraPanel& p) {
        p.Open();
        Frames(Settle);
        p.Close();
        Frames(2);
    };
    const Case cases[] = {
        {"Closed, Open", none, true, State::Open, true, State::Open, true},
        {"Closed, Close", none, false, State::Closed, false, State::Closed, false},
        {"opening, Open", opening, true, State::Open, true, State::Open, true},
        {"opening, Close", opening, false, State::Closing, true, State::Closed, false},
        {"Open, Open", opened, true, State::Open, true, State::Open, true},
        {"Open, Close", opened, false, State::Closing, true, State::Closed, false},
        {"Closing, Open", closing, true, State::Open, true, State::Open, true},
        {"Closing, Close", closing, false, State::Closing, true, State::Closed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPanel* panel = MakePanel();
        c.reach(*panel);
        if (c.open) {
            panel->Open();
        } else {
            panel->Close();
        }
        // Checked before any frame runs, so this is what the trigger itself did; the second pair
        // of checks sees what the animations led to.
        EXPECT_EQ(panel->CurrentState(), c.during);
        EXPECT_EQ(panel->GetGameObject().ActiveSelf(), c.shownDuring);
        Frames(Settle);
        EXPECT_EQ(panel->CurrentState(), c.after);
        EXPECT_EQ(panel->GetGameObject().ActiveSelf(), c.shownAfter);
        // Each case builds its own panel, and this one goes at once so that its tweens do not run
        // on into the next case.
        GameObject::DestroyImmediate(&panel->GetGameObject());
    }
}

TEST_F(NuvraPanelTest, OpenPlaysTheOpeningGroupToItsEnd) {
    RecordingPanel* panel = MakePanel();
    panel->Open();
    EXPECT_FLOAT_EQ(AlphaOf(*open), 0.0f) << "the first step shows progress 0, inside Open";
    // Half of the 10 frames gives 0.5; the tolerance leaves room for rounding in the summed frame
    // times.
    Frames(5);
    EXPECT_NEAR(AlphaOf(*open), 0.5f, 0.01f);
    Frames(Settle);
    EXPECT_FLOAT_EQ(AlphaOf(*open), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(*close), 1.0f) << "the closing group is not touched by the opening";
}

TEST_F(NuvraPanelTest, OpeningAnOpenPanelReplaysItsOpeningAndRaisesOnOpenAgain) {
    RecordingPanel* panel = MakePanel();
    int opened = 0;
    panel->OnOpen.Subscribe(Delegate<void()>::FromCallable([&opened] { ++opened; }));
    panel->Open();
    Frames(Settle);
    panel->Open();
    // Counted before any frame runs, so the second OnOpen was raised inside Open even though the
    // state did not change.
    EXPECT_EQ(opened, 2);
    EXPECT_FLOAT_EQ(AlphaOf(*open), 0.0f) << "replayed from its from-value";
    Frames(Settle);
    EXPECT_FLOAT_EQ(AlphaOf(*open), 1.0f);
}

TEST_F(NuvraPanelTest, CloseDuringTheOpeningSnapsItToItsEndThenPlaysTheClosingFromItsStart) {
    RecordingPanel* panel = MakePanel();
    panel->Open();
    Frames(3);
    // 0.3 is neither end of the fade, so the closing has to write its own start value of 1; one
    // that carried on from the current alpha would fail the check after Close.
    close->GetComponent<CanvasGroup>()->SetAlpha(0.3f);  // left mid-way by an earlier play
    panel->Close();
    // The opening was 3 frames in, at about 0.3. It is finished and not left there, so the closing
    // plays over a fully shown panel.
    EXPECT_FLOAT_EQ(AlphaOf(*open), 1.0f);
    EXPECT_FLOAT_EQ(AlphaOf(*close), 1.0f);
    Frames(3);
    EXPECT_NEAR(AlphaOf(*close), 0.5f, 0.01f);
    EXPECT_EQ(panel->CurrentState(), State::Closing);
    Frames(Settle);
    EXPECT_EQ(panel->CurrentState(), State::Closed);
    // The fade itself ends at 0, so the panel puts the group back to 1 on finishing; otherwise
    // that part would still be invisible at the next opening.
    EXPECT_FLOAT_EQ(AlphaOf(*close), 1.0f) << "the closing group is reset to its start values";
}

TEST_F(NuvraPanelTest, OpenDuringTheClosingCancelsItsCompletion) {
    RecordingPanel* panel = MakePanel();
    panel->Open();
    Frames(Settle);
    panel->Close();
    Frames(2);
    panel->log.clear();
    panel->Open();
    EXPECT_FLOAT_EQ(AlphaOf(*close), 1.0f) << "the closing tweens are stopped at their from-values";
    // Four frames of the closing were left, so a completion that survived the Open would have
    // fallen within these 30 and hidden the panel.
    Frames(Settle);
    EXPECT_EQ(panel->CurrentState(), State::Open);
    EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
    // The first two entries still say Closing because the state changes only after ActivatePanel
    // has run.
    EXPECT_EQ(panel->log,
              (std::vector<std::string>{"OnOpen@Closing", "ActivatePanel@Closing", "ActivateControls@Open"}))
        << "no DeactivatePanel from the cancelled closing";
}

TEST_F(NuvraPanelTest, PanelsWithNothingToPlayCloseInsideClose) {
    struct Case {
        const char* name;
        Parts parts;
        bool openFirst;
    };
    // Three reasons for having nothing to play. The last panel has its animator and fades but was
    // never opened, so its object is inactive.
    const Case cases[] = {
        {"no animator", {.animator = false, .opening = false, .closing = false}, true},
        {"no closing tweens", {.closing = false}, true},
        {"an inactive panel", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPanel* panel = MakePanel(c.parts);
        if (c.openFirst) {
            panel->Open();
            EXPECT_EQ(panel->CurrentState(), State::Open);
            EXPECT_TRUE(panel->GetGameObject().ActiveSelf());
        }
        panel->log.clear();
        panel->Close();
        // No frame has run since Close, so everything checked here happened inside the call.
        EXPECT_EQ(panel->CurrentState(), State::Closed);
        EXPECT_FALSE(panel->GetGameObject().ActiveSelf());
        // Closing a panel that is already closed still runs all three. The first two see the state
        // the panel had when Close was called, and DeactivatePanel sees Closed in either case.
        EXPECT_EQ(panel->log,
                  (std::vector<std::string>{"OnClose@" + std::string(c.openFirst ? "Open" : "Closed"),
                                            "DeactivateControls@" + std::string(c.openFirst ? "Open" : "Closed"),
                                            "DeactivatePanel@Closed"}));
        GameObject::DestroyImmediate(&panel->GetGameObject());
    }
}

TEST_F(NuvraPanelTest, HandlersAreAttachedOnceHoweverOftenThePanelOpens) {
    Event<> shown;
    Event<> clicked;
    RecordingPanel* panel = MakePanel();
    panel->shownEvent = &shown;
    panel->openEvent = &clicked;
    // Each cycle runs ActivatePanel and ActivateControls three times. A handler added on every run
    // would be attached several times over after five cycles.
    for (int cycle = 0; cycle < 5; ++cycle) {
        panel->Open();
        panel->Open();  // the hooks run twice without their undoing between
        Frames(2);
        panel->Close();
        panel->Open();  // interrupts the closing: no DeactivatePanel ran
        Frames(Settle);
    }
    // A fresh Event already counts 1 for its built-in no-op, so 2 means one real handler.
    EXPECT_EQ(shown.Count(), 2u) << "the no-op and one handler";
    EXPECT_EQ(clicked.Count(), 2u);
    // The counts show what is attached; raising each event once shows that the handler is also
    // called just once.
    clicked.Raise();
    shown.Raise();
    EXPECT_EQ(panel->openHeard, 1);
    EXPECT_EQ(panel->shownHeard, 1);

    panel->Close();
    EXPECT_EQ(clicked.Count(), 1u) << "controls detached at the start of the closing";
    EXPECT_EQ(shown.Count(), 2u) << "still shown while the closing plays";
    Frames(Settle);
    // Back to the no-op alone: the shown handler stays until the closing ends, unlike the
    // controls' handler, which went inside Close.
    EXPECT_EQ(shown.Count(), 1u);
}

TEST_F(NuvraPanelTest, APanelDestroyedWhileItsAnimationsPlayIsSafe) {
    struct Case {
        const char* name;
        bool closing;    // destroyed while closing, else while opening
        bool immediate;  // DestroyImmediate, else at the end of the frame
    };
    const Case cases[] = {
        {"opening, end of frame", false, false},
        {"opening, immediate", false, true},
        {"closing, end of frame", true, false},
        {"closing, immediate", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPanel* panel = MakePanel();
        // Tells whether the panel still exists without touching the raw pointer, which dangles
        // once the object is destroyed.
        const WeakRef<RecordingPanel> alive(panel);
        panel->Open();
        if (c.closing) {
            // A panel has to be fully open before it closes here, so the two frames below fall
            // inside the fade under test: 2 of 10 when opening, 2 of 6 when closing.
            Frames(Settle);
            panel->Close();
        }
        Frames(2);
        if (c.immediate) {
            GameObject::DestroyImmediate(&panel->GetGameObject());
        } else {
            GameObject::Destroy(&panel->GetGameObject());
        }
        Frames(Settle);  // the tweens' steps and the closing completion would fall here
        EXPECT_EQ(alive.Get(), nullptr);
    }
}

TEST_F(NuvraPanelTest, AClosingCompletionOutlivingItsPanelDoesNothing) {
    // A panel whose closing plays on an animator it does not own, as an overlay
    // can be given one: the animator still plays when the panel is gone.
    GameObject* host = Build([&](GameObject& object) {
        object.AddComponent<TweenerAnimator>();
        close = AddFade(*GameObject::Create("closing", &object.GetTransform()), Closing);
    });
    struct Borrowing final : NuvraPanel {
        TweenerAnimator* borrowed = nullptr;
        // Points to a counter in the test, which can still be read after the panel is gone.
        int* completions = nullptr;
        // Replaces the panel's Close entirely, so no hooks or states take part. WhileAlive ties
        // the completion to this panel: the animator may finish later, but the member is called
        // only if the panel still exists.
        void Close() override { borrowed->Play(TweenerTags::PANEL_CLOSE, WhileAlive<&Borrowing::Complete>(this)); }
        void Complete() { ++*completions; }
        void ActivatePanel() override {}
        void ActivateControls() override {}
        void DeactivateControls() override {}
        void DeactivatePanel() override {}
    };
    int completions = 0;
    // The living panel goes first as the control: it shows that the completion does arrive,
    // without which a count of 0 for the destroyed one would prove nothing.
    for (const bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "destroyed while closing" : "alive");
        completions = 0;
        auto* panel = GameObject::Create("borrowing")->AddComponent<Borrowing>();
        panel->borrowed = host->GetComponent<TweenerAnimator>();
        panel->completions = &completions;
        panel->Close();
        Frames(2);
        if (destroyed) GameObject::DestroyImmediate(&panel->GetGameObject());
        Frames(Settle);
        // It stays at 0 because the animator alone does not reset it; the reset to 1 seen earlier
        // comes from NuvraPanel's own closing.
        EXPECT_FLOAT_EQ(AlphaOf(*close), 0.0f) << "the group played to its end";
        EXPECT_EQ(completions, destroyed ? 0 : 1);
    }
}

// A panel on a canvas with a button attached while open, tapped through the
// headless backend's pointer phase.
class PanelButtonTest : public NuvraPanelTest {
protected:
    PanelButtonTest() { Screen::SetSize(540, 960); }
    ~PanelButtonTest() override { Screen::SetSize(Screen::DefaultWidth, Screen::DefaultHeight); }

    // Counts clicks through a handler attached in ActivateControls, so a second subscription would
    // show up as a second click for one tap.
    struct ClickPanel final : NuvraPanel {
        NuvraButton* button = nullptr;
        int clicks = 0;
        void OnClickHandler() { ++clicks; }

    protected:
        void Awake() override {
            // Found before the first Open, because ActivateControls uses the pointer without a
            // check.
            button = GetComponentInChildren<NuvraButton>(true);
            NuvraPanel::Awake();
        }
        void ActivatePanel() override {}
        void ActivateControls() override { AttachWhileOpen<&ClickPanel::OnClickHandler>(button->OnClick); }
        void DeactivateControls() override {}
        void DeactivatePanel() override {}
    };

    static void Stretch(GameObject& object) {
        auto* rect = object.AddComponent<RectTransform>();
        rect->SetAnchorMin({0.0f, 0.0f});
        rect->SetAnchorMax({1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
    }

    // Press and release each get their own frame, so a tap takes two frames of any animation that
    // is playing.
    void Tap() {
        // The screen's middle, in window pixels; the button fills the screen.
        EventSystem::QueuePointer({PointerKind::Press, 270.0f, 480.0f});
        Frames(1);
        EventSystem::QueuePointer({PointerKind::Release, 270.0f, 480.0f});
        Frames(1);
    }
};

TEST_F(PanelButtonTest, AButtonHandlerIsHeardOnceAfterManyOpenAndCloseCycles) {
    GameObject* canvas = GameObject::Create("canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    // Set from inside the builder below, which captures it by reference and has run by the time
    // Instantiate returns.
    ClickPanel* panel = nullptr;
    Nuvra::Platform::Template("panel", [&](GameObject& object) {
        Stretch(object);
        object.AddComponent<TweenerAnimator>();
        // Only a closing fade is built. It keeps the panel on screen for a while after Close,
        // which the last tap relies on.
        AddFade(*GameObject::Create("closing", &object.GetTransform()), Closing);
        GameObject* button = GameObject::Create("button", &object.GetTransform());
        Stretch(*button);
        button->AddComponent<Image>();
        button->AddComponent<NuvraButton>();
        panel = object.AddComponent<ClickPanel>();
    }).Instantiate(&canvas->GetTransform());

    // With the two opens after the loop, the controls' hook runs 18 times before the first tap. If
    // every run added a handler and none were removed, that tap would count 18 clicks instead of
    // 1.
    for (int cycle = 0; cycle < 8; ++cycle) {
        panel->Open();
        panel->Open();
        Frames(2);
        panel->Close();
        Frames(Settle);
    }
    panel->Open();
    panel->Open();  // opened while open: its controls' hook ran twice
    Tap();
    EXPECT_EQ(panel->clicks, 1);
    panel->Close();
    // The tap takes 2 of the closing's 6 frames, so the button is still on screen under the
    // pointer, and the unchanged count comes from the detached handler.
    Tap();  // still visible while it closes, but its controls are off
    EXPECT_EQ(panel->clicks, 1);
}

}  // namespace
