/*
 * Records the hooks that behaviours receive and compares their exact order across creation,
 * activation, frames, destruction and shutdown. Each Recorder appends its tag and the hook's name
 * to one shared list, and a test empties that list with TakeCalls after each step, so an
 * expectation covers just the calls since the previous one. Further tests cover weak references,
 * templates and lookup by type, which depend on the same rules for life and activity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Find.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/events/Event.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;

namespace {

// Kept outside the recorders because OnDestroy entries are read after the recorder that wrote them
// is gone.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    std::string tag_;
    int configured = 0;
    // Stays -1 until Awake has run, which tells "not yet awake" apart from "awake, but configured
    // was still 0".
    int seenInAwake = -1;

protected:
    void Awake() override {
        seenInAwake = configured;
        Note("Awake");
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus" : "Blur"); }
    void OnApplicationQuit() override { Note("Quit"); }

private:
    void Note(const char* hook) { g_calls.push_back(tag_ + ":" + hook); }
};

// Swapping leaves the shared list empty, so calls already checked don't turn up in the next
// expectation.
std::vector<std::string> TakeCalls() {
    std::vector<std::string> calls;
    calls.swap(g_calls);
    return calls;
}

using Calls = std::vector<std::string>;

class LifecycleTest : public RolvexTest::HeadlessFixture {
protected:
    // The list outlives a single test, so whatever an earlier one left is dropped before the body
    // runs.
    LifecycleTest() { g_calls.clear(); }
};

TEST_F(LifecycleTest, OrderAcrossObjectsThroughWholeLife) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>("A");
    EXPECT_EQ(TakeCalls(), (Calls{"A:Awake", "A:OnEnable"}));

    GameObject* b = GameObject::Create("b");
    b->SetActive(false);
    // Adding a component to an active object runs Awake and OnEnable inside AddComponent. Here the
    // object is already inactive, so both are held back until SetActive(true) below.
    b->AddComponent<Recorder>("B");
    GameObject* c = GameObject::Create("c", &a->GetTransform());
    c->AddComponent<Recorder>("C");
    EXPECT_EQ(TakeCalls(), (Calls{"C:Awake", "C:OnEnable"})) << "an inactive object waits for activation";

    Frames(1);
    // A frame goes through the behaviours in whole passes: Start for those that still need it,
    // then Update for all, then LateUpdate for all.
    EXPECT_EQ(TakeCalls(), (Calls{"A:Start", "C:Start", "A:Update", "C:Update", "A:LateUpdate", "C:LateUpdate"}));

    b->SetActive(true);
    EXPECT_EQ(TakeCalls(), (Calls{"B:Awake", "B:OnEnable"}));
    Frames(1);
    // B became active last but was created between A and C, so it takes its place there and not at
    // the end.
    EXPECT_EQ(TakeCalls(), (Calls{"B:Start", "A:Update", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate",
                                  "C:LateUpdate"}))
        << "per-frame calls follow creation order, Start comes first";

    a->SetActive(false);
    // Switching off runs from the child up to the parent, switching on from the parent down. C is
    // a child of a and follows it both ways although its own active flag never changes.
    EXPECT_EQ(TakeCalls(), (Calls{"C:OnDisable", "A:OnDisable"}));
    a->SetActive(true);
    EXPECT_EQ(TakeCalls(), (Calls{"A:OnEnable", "C:OnEnable"})) << "Awake and Start run once only";

    Engine().SendApplicationPause(true);
    Engine().SendApplicationPause(false);
    Engine().SendApplicationFocus(false);
    EXPECT_EQ(TakeCalls(), (Calls{"A:Pause", "B:Pause", "C:Pause", "A:Resume", "B:Resume", "C:Resume", "A:Blur",
                                  "B:Blur", "C:Blur"}));

    GameObject::Destroy(a);
    EXPECT_TRUE(TakeCalls().empty()) << "destruction waits for the end of the frame";
    Frames(1);
    // An object marked for destruction still gets its Update and LateUpdate in that frame. The
    // child is then disabled and destroyed completely before its parent's hooks run.
    EXPECT_EQ(TakeCalls(), (Calls{"A:Update", "B:Update", "C:Update", "A:LateUpdate", "B:LateUpdate", "C:LateUpdate",
                                  "C:OnDisable", "C:OnDestroy", "A:OnDisable", "A:OnDestroy"}));

    Engine().Shutdown();
    EXPECT_EQ(TakeCalls(), (Calls{"B:Quit", "B:OnDisable", "B:OnDestroy"}));
}

// What calls back from threads (the outside services) stops on BeforeShutdown, so it must
// come before any behaviour hears quit, and once however often Shutdown is asked for.
TEST_F(LifecycleTest, BeforeShutdownIsRaisedOnceAheadOfQuit) {
    GameObject::Create("a")->AddComponent<Recorder>("A");
    Frames(1);
    TakeCalls();
    // The handler writes to the same list as the recorders, which makes its place relative to
    // their hooks visible.
    Engine().BeforeShutdown().Subscribe(Event<>::Handler::FromCallable([] { g_calls.push_back("BeforeShutdown"); }));
    Engine().Shutdown();
    Engine().Shutdown();
    EXPECT_EQ(TakeCalls(), (Calls{"BeforeShutdown", "A:Quit", "A:OnDisable", "A:OnDestroy"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoCallsUntilEnabled) {
    GameObject* a = GameObject::Create("a");
    auto* r = a->AddComponent<Recorder>("A");
    // Awake and OnEnable have already run inside AddComponent, so disabling here can hold back
    // only Start and the per-frame calls. Start is postponed, not lost: it comes in the first
    // frame after enabling.
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"A:Awake", "A:OnEnable", "A:OnDisable"}));
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"A:OnEnable", "A:Start", "A:Update", "A:LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    struct Spawner : Behaviour {
        void Update() override {
            // The flag limits the spawner to one child; without it the second frame would add
            // another N:Awake and N:OnEnable to the list.
            if (!spawned) GameObject::Create("child")->AddComponent<Recorder>("N");
            spawned = true;
        }
        bool spawned = false;
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"N:Awake", "N:OnEnable"}));
    Frames(1);
    EXPECT_EQ(TakeCalls(), (Calls{"N:Start", "N:Update", "N:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyedObjectAnswersDeadThroughWeakRef) {
    GameObject* a = GameObject::Create("a");
    auto* r = a->AddComponent<Recorder>("A");
    WeakRef<Recorder> ref(r);
    EXPECT_EQ(ref.Get(), r);
    // Unlike Destroy, this takes effect before the call returns, so the reference must answer null
    // without a frame in between. After this, r serves no purpose but as a stale address.
    GameObject::DestroyImmediate(a);
    EXPECT_EQ(ref.Get(), nullptr);
    Frames(1);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(LifecycleTest, TemplateBuildsFreshConfiguredTreeEachTime) {
    Template recipe("crate", [](GameObject& root) {
        auto* r = root.AddComponent<Recorder>("T");
        // This is set after AddComponent, yet Awake must see the 7. While a recipe runs, Awake is
        // held back, and it comes before Instantiate returns.
        r->configured = 7;
        GameObject::Create("lid", &root.GetTransform());
    });
    GameObject* first = recipe.Instantiate();
    GameObject* second = recipe.Instantiate();
    ASSERT_NE(first, second);
    EXPECT_EQ(first->GetComponent<Recorder>()->seenInAwake, 7) << "Awake runs after the recipe configured it";
    EXPECT_NE(first->GetComponent<Recorder>(), second->GetComponent<Recorder>());
    EXPECT_EQ(first->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(second->GetTransform().ChildCount(), 1u);
    EXPECT_EQ(first->Name(), "crate");

    Template hidden("hidden", [](GameObject& root) {
        root.AddComponent<Recorder>("H");
        // The recipe leaves its root inactive, so the Awake held back during the build doesn't run
        // at the end of Instantiate either.
        root.SetActive(false);
    });
    TakeCalls();
    GameObject* h = hidden.Instantiate();
    EXPECT_FALSE(h->ActiveInHierarchy());
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(LifecycleTest, FindFirstObjectByTypeSkipsInactiveUnlessAsked) {
    GameObject* a = GameObject::Create("a");
    auto* first = a->AddComponent<Recorder>("A");
    auto* second = GameObject::Create("b")->AddComponent<Recorder>("B");
    EXPECT_EQ(FindFirstObjectByType<Recorder>(), first);
    a->SetActive(false);
    EXPECT_EQ(FindFirstObjectByType<Recorder>(), second);
    // The argument true includes inactive objects, so the earlier created A is found again ahead
    // of B.
    EXPECT_EQ(FindFirstObjectByType<Recorder>(true), first);
}

}  // namespace
