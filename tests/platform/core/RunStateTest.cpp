/*
 * Checks that RunState keeps one object per type for each engine run. The object is made on first
 * request, shared by later requests and destroyed with its engine, while FindRunState only looks
 * it up. Counted tells how many instances exist, so both a leak and an unwanted construction show.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/RunState.h"

using namespace Nuvra::Platform;

namespace {

struct Counted {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() { --alive; }
    int value = 0;
};

// A state whose constructor reaches other run state, as registries do.
struct Nested {
    // Asks for a second state while the first is still being made, so the lookup must stand being
    // entered again from a constructor.
    Nested() : inner(RunState<Counted>()) {}
    Counted& inner;
};

TEST(RunStateTest, EachEngineRunHasItsOwnStateDestroyedWithIt) {
    HeadlessBackend backend;
    {
        Engine first(backend);
        RunState<Counted>().value = 7;
        EXPECT_EQ(&RunState<Counted>(), &RunState<Counted>());
        EXPECT_EQ(Counted::alive, 1);
    }
    EXPECT_EQ(Counted::alive, 0) << "gone with its engine";
    // The backend is reused, so a value of 0 shows that the 7 belonged to the first engine.
    Engine second(backend);
    EXPECT_EQ(RunState<Counted>().value, 0) << "nothing of the last run";
}

TEST(RunStateTest, StateMadeWithoutAnEngineEndsWhenOneStarts) {
    RunState<Counted>().value = 3;
    EXPECT_EQ(Counted::alive, 1);
    HeadlessBackend backend;
    Engine engine(backend);
    // Starting an engine discards state made before it; the 3 doesn't carry over.
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(RunState<Counted>().value, 0);
}

TEST(RunStateTest, AConstructorMayReachOtherRunState) {
    HeadlessBackend backend;
    Engine engine(backend);
    Nested& nested = RunState<Nested>();
    EXPECT_EQ(&nested.inner, &RunState<Counted>());
}

TEST(RunStateTest, FindingMakesNothingAndAnswersOnlyThisRunsState) {
    HeadlessBackend backend;
    {
        Engine first(backend);
        EXPECT_EQ(FindRunState<Counted>(), nullptr);
        EXPECT_EQ(Counted::alive, 0) << "a lookup never makes the state";
        Counted& made = RunState<Counted>();
        EXPECT_EQ(FindRunState<Counted>(), &made);
    }
    Engine second(backend);
    EXPECT_EQ(FindRunState<Counted>(), nullptr) << "the last run's state is gone";
}

}  // namespace
