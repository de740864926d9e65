/*
 * Exercises three ways of sharing or reusing objects: scene components that register as their
 * type's instance, plain objects made on first request, and a pool handing out copies of a
 * template. What a registration remembers is tied to one engine run, so a test that needs a fresh
 * start replaces the engine held by the fixture. The plain singleton tests build engines of their
 * own, one after the other. Failed asserts are counted by swapping the process's assert handler
 * for the length of a scope.
 */
#include <gtest/gtest.h>

#include "foundation/Pool.h"
#include "foundation/SceneSingleton.h"
#include "foundation/Singleton.h"
#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "support/HeadlessFixture.h"

using namespace Nuvra::Platform;
using Nuvra::DesignPatterns::Pool;
using Nuvra::DesignPatterns::SceneSingleton;
using Nuvra::DesignPatterns::Singleton;

namespace {

class Manager : public SceneSingleton<Manager> {};
class OtherManager : public SceneSingleton<OtherManager> {};
class RequiredManager : public SceneSingleton<RequiredManager> {
public:
    // Turns a lookup that finds no instance into a failed assert in debug builds; a type without
    // this flag is optional and just answers null.
    static constexpr bool AlwaysInScene = true;
};

class SingletonTest : public RolvexTest::HeadlessFixture {};

TEST_F(SingletonTest, AnswersNullBeforeCreation) { EXPECT_EQ(Manager::Instance(), nullptr); }

TEST_F(SingletonTest, LastCreatedWinsAndAnyDestructionEndsIt) {
    Manager* first = GameObject::Create("first")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), first);
    Manager* second = GameObject::Create("second")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), second);
    EXPECT_TRUE(first->IsActiveAndEnabled()) << "the first is replaced, not disabled";

    OtherManager* other = GameObject::Create("other")->AddComponent<OtherManager>();
    // By now the second manager holds the registration and stays alive, yet destroying the
    // replaced one still clears it for the rest of the run.
    GameObject::DestroyImmediate(&first->GetGameObject());
    EXPECT_EQ(Manager::Instance(), nullptr) << "destroying the older one still ends the registration";
    GameObject::Create("third")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), nullptr) << "stays null for the rest of the run";
    EXPECT_EQ(OtherManager::Instance(), other) << "each type has its own registration";
}

TEST_F(SingletonTest, RegisteredManagerSurvivesSceneLoads) {
    SceneManager::RegisterScene("WithManager", [](Scene&) { GameObject::Create("m")->AddComponent<Manager>(); });
    SceneManager::RegisterScene("Empty", [](Scene&) {});
    SceneManager::LoadScene("WithManager");
    Manager* manager = Manager::Instance();
    ASSERT_NE(manager, nullptr);
    SceneManager::LoadScene("Empty");
    EXPECT_EQ(Manager::Instance(), manager);
}

TEST_F(SingletonTest, NewApplicationRunStartsAfresh) {
    GameObject::Create("m")->AddComponent<Manager>();
    // The old engine has to go first: assigning the new one directly would construct it while the
    // old one still exists.
    engine_.reset();  // teardown destroys the manager
    EXPECT_EQ(Manager::Instance(), nullptr);
    engine_ = std::make_unique<Nuvra::Platform::Engine>(backend_);
    Manager* again = GameObject::Create("m")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), again);
}

// Counts failed asserts instead of aborting, for the length of a test.
class AssertCount {
public:
    // The handler captures this object, so it must not outlive it. The counter is declared before
    // the stored handler and is therefore already zero when the handler goes in.
    AssertCount()
        : previous_(SetAssertHandler([this](std::string_view, std::string_view, std::string_view, int) { ++failed; })) {}
    // Puts the earlier handler back, since the installed one would otherwise write to a destroyed
    // counter.
    ~AssertCount() { SetAssertHandler(previous_); }
    int failed = 0;

private:
    AssertHandler previous_;
};

#ifdef NDEBUG
constexpr int AssertsPerMissingRequired = 0;  // release: the caller's fallback, quietly
#else
constexpr int AssertsPerMissingRequired = 1;
#endif

TEST_F(SingletonTest, MissingRequiredManagerAssertsInDebugOptionalOnesNever) {
    AssertCount asserts;
    EXPECT_EQ(RequiredManager::Instance(), nullptr) << "release builds keep the null answer";
    EXPECT_EQ(asserts.failed, AssertsPerMissingRequired);
    EXPECT_EQ(Manager::Instance(), nullptr);
    // The count is cumulative, so an unchanged value proves that the optional lookup added
    // nothing.
    EXPECT_EQ(asserts.failed, AssertsPerMissingRequired) << "an optional manager may be absent";

    RequiredManager* made = GameObject::Create("r")->AddComponent<RequiredManager>();
    EXPECT_EQ(RequiredManager::Instance(), made);
    GameObject::DestroyImmediate(&made->GetGameObject());
    EXPECT_EQ(RequiredManager::Instance(), nullptr);
    EXPECT_EQ(asserts.failed, AssertsPerMissingRequired) << "after teardown null is the answer, not an error";
}

TEST(PlainSingletonTest, CreatedOnceOnFirstUse) {
    struct Thing : Singleton<Thing> {
        int id = 42;
    };
    Thing* a = Thing::Instance();
    EXPECT_EQ(a, Thing::Instance());
    EXPECT_EQ(a->id, 42);
}

TEST(PlainSingletonTest, EachEngineRunHasItsOwn) {
    struct Counter : Singleton<Counter> {
        int value = 0;
    };
    HeadlessBackend backend;
    {
        Engine first(backend);
        // A value other than the default, so an instance surviving into the second engine would
        // show 5 instead of 0.
        Counter::Instance()->value = 5;
    }
    Engine second(backend);
    EXPECT_EQ(Counter::Instance()->value, 0) << "nothing of the last run";
}

class PoolTest : public RolvexTest::HeadlessFixture {};

TEST_F(PoolTest, ReusesReleasedInReverseOrderThenCopiesTheTemplate) {
    int built = 0;
    Pool<Transform> pool(Template("gem", [&](GameObject&) { ++built; }));
    Transform* a = pool.Get();
    Transform* b = pool.Get();
    Transform* c = pool.Get();
    EXPECT_EQ(built, 3);
    // Only this one is switched off, to see whether the pool switches it on again when it comes
    // back.
    a->GetGameObject().SetActive(false);
    pool.Release(a);
    pool.Release(b);
    pool.Release(c);
    EXPECT_EQ(pool.Get(), c);
    EXPECT_EQ(pool.Get(), b);
    Transform* reused = pool.Get();
    EXPECT_EQ(reused, a);
    EXPECT_FALSE(reused->GetGameObject().ActiveSelf()) << "the pool leaves activation to its callers";
    // The three released copies are out again, so the pool is empty and this call builds the
    // fourth.
    Transform* fresh = pool.Get();
    EXPECT_EQ(built, 4);
    EXPECT_EQ(fresh->Parent(), nullptr) << "new copies start at the scene root";

    pool.Release(fresh);
    Transform* made = pool.Create();
    EXPECT_NE(made, fresh) << "Create copies the template even while one is held";
    EXPECT_EQ(pool.Count(), 1u);
    // Four copies came from Get and one from Create, which makes five; only the released one is
    // held.
    EXPECT_EQ(pool.Created(), 5u) << "held and handed-out copies alike";
}

}  // namespace
