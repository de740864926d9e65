/*
 * Checks events through the calls they make: handlers bump counters in a Listener or append to a
 * vector, and the tests compare those totals with Event::Count(). A new event already holds one
 * no-op handler, so the expected counts are one higher than the number of subscriptions. The tests
 * cover plain subscriptions, then Connection and Subscriptions handles that undo theirs, and last
 * static events, which ResetStaticEvents() empties without being handed the event. Static events
 * outlive the test that declares them, while their listeners are locals.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/events/StaticEvent.h"
#include "support/Platform.h"

using namespace Nuvra::Platform;

namespace {

struct Listener {
    int calls = 0;
    void OnRaised() { ++calls; }
    // Adds 100 where OnRaised adds 1, so a single total tells which method ran: 101 is one call of
    // each.
    void OnOther() { calls += 100; }
};

TEST(EventTest, RaiseWithOnlyTheNoOpHandlerIsSafe) {
    Event<> event;
    EXPECT_EQ(event.Count(), 1u);
    event.Raise();
}

TEST(EventTest, HandlersCompareByObjectAndMethod) {
    Event<> event;
    Listener a;
    Listener b;
    event.Subscribe<&Listener::OnRaised>(&a);
    event.Subscribe<&Listener::OnRaised>(&a);
    event.Subscribe<&Listener::OnRaised>(&b);
    event.Raise();
    EXPECT_EQ(a.calls, 2) << "a handler subscribed twice runs twice";
    EXPECT_EQ(b.calls, 1);

    event.Unsubscribe<&Listener::OnRaised>(&a);
    // The object matches a subscription but the method does not, so b keeps its handler.
    event.Unsubscribe<&Listener::OnOther>(&b);  // never subscribed: no change
    event.Raise();
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(b.calls, 2);
    // The no-op handler, the one entry left for a, and the one for b.
    EXPECT_EQ(event.Count(), 3u);
}

TEST(EventTest, UnsubscribeRemovesTheLastOccurrence) {
    Event<int> event;
    std::vector<int> order;
    auto first = Event<int>::Handler::FromCallable([&](int) { order.push_back(1); });
    auto second = Event<int>::Handler::FromCallable([&](int) { order.push_back(2); });
    event.Subscribe(first);
    event.Subscribe(second);
    event.Subscribe(first);
    // The list is first, second, first. Dropping the last entry leaves 1, 2; dropping the earliest
    // match would leave 2, 1.
    event.Unsubscribe(first);
    event.Raise(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(EventTest, RaiseUnderWayKeepsTheListItStartedWith) {
    Event<> event;
    Listener late;
    auto self = Event<>::Handler::FromCallable([] {});
    auto changer = Event<>::Handler::FromCallable([&] {
        event.Unsubscribe(self);
        event.Subscribe<&Listener::OnRaised>(&late);
    });
    // The changer has to come before self, so that self is removed while the raise has yet to
    // reach it.
    event.Subscribe(changer);
    event.Subscribe(self);
    event.Raise();
    EXPECT_EQ(late.calls, 0) << "a handler added during a raise waits for the next one";
    // This raise runs the changer again and adds a second entry for late, which waits as well, so
    // the total is 1 and not 2.
    event.Raise();
    EXPECT_EQ(late.calls, 1);
}

TEST(EventTest, NothingRemovesTheNoOpHandler) {
    Event<> event;
    event.Unsubscribe(Event<>::Handler{});
    event.Unsubscribe(Event<>::Handler{});
    EXPECT_EQ(event.Count(), 1u);
    event.Raise();
}

TEST(EventTest, AConnectionRemovesExactlyItsHandlerWhenDropped) {
    Event<> event;
    Listener a;
    event.Subscribe<&Listener::OnRaised>(&a);  // a plain subscription of the same pair stays
    {
        // The pair is now in the list twice, hence two calls from one raise. Leaving the scope
        // takes out one entry, and the next raise brings the total to 3.
        Connection owned = event.Connect<&Listener::OnRaised>(&a);
        event.Raise();
        EXPECT_EQ(a.calls, 2);
    }
    event.Raise();
    EXPECT_EQ(a.calls, 3);
    EXPECT_EQ(event.Count(), 2u);
}

TEST(EventTest, ConnectionsMoveDisconnectAndOutliveTheirEvent) {
    Listener a;
    // Declared outside the event's scope so that both handles are still there after the event has
    // been destroyed.
    Connection kept;
    Subscriptions group;
    {
        Event<> event;
        Connection first = event.Connect<&Listener::OnRaised>(&a);
        kept = std::move(first);
        EXPECT_FALSE(first.Connected());
        EXPECT_TRUE(kept.Connected());
        group.Listen<&Listener::OnOther>(event, &a);
        event.Raise();
        EXPECT_EQ(a.calls, 101);
        kept.Disconnect();
        kept.Disconnect();  // twice is harmless
        event.Raise();
        EXPECT_EQ(a.calls, 201);
        kept = event.Connect<&Listener::OnRaised>(&a);
        group.Clear();
        event.Raise();
        EXPECT_EQ(a.calls, 202);
        // Leaves kept and group each holding a live subscription when the event goes, so the calls
        // after the scope act on a destroyed event.
        group.Listen<&Listener::OnOther>(event, &a);
    }
    EXPECT_FALSE(kept.Connected()) << "the event is gone";
    kept.Disconnect();
    group.Clear();
}

TEST(EventTest, AConnectionDroppedAfterAResetRemovesNothingElse) {
    static StaticEvent<> event;
    Listener a;
    Listener b;
    Connection stale = event.Connect<&Listener::OnRaised>(&a);
    ResetStaticEvents();
    // Subscribed after the reset, so b stands where a's handler was. The stale connection must not
    // take it out in a's place.
    event.Subscribe<&Listener::OnRaised>(&b);
    stale.Disconnect();
    event.Raise();
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(a.calls, 0);
    // The event lives on after the test and would otherwise keep a pointer to the local b.
    ResetStaticEvents();
}

TEST(EventTest, StaticEventsResetToTheNoOpHandler) {
    static StaticEvent<> event;
    Listener a;
    event.Subscribe<&Listener::OnRaised>(&a);
    ResetStaticEvents();
    event.Raise();
    EXPECT_EQ(a.calls, 0);
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, ConcurrentSubscribeAndUnsubscribeLoseNothing) {
    ROLVEX_SKIP_WITHOUT_THREADS();
    static StaticEvent<> event;
    constexpr int Threads = 4;
    constexpr int Rounds = 2000;
    // Sized once and never grown, because the event holds pointers to the elements.
    std::vector<Listener> kept(Threads);
    std::vector<Listener> churn(Threads);
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < Rounds; ++i) {
                event.Subscribe<&Listener::OnRaised>(&churn[t]);
                event.Unsubscribe<&Listener::OnRaised>(&churn[t]);
            }
            event.Subscribe<&Listener::OnRaised>(&kept[t]);
        });
    }
    go = true;
    for (int i = 0; i < 200; ++i) event.Raise();  // raising meanwhile never sees a torn list
    for (auto& w : workers) w.join();
    // One no-op plus four kept handlers makes 5. A lost subscribe would give fewer, a lost
    // unsubscribe more.
    EXPECT_EQ(event.Count(), 1u + Threads);
    // How often the churn handlers ran during the raises depends on timing, so only a change from
    // this sum is tested.
    const int churnCallsBefore = churn[0].calls + churn[1].calls + churn[2].calls + churn[3].calls;
    event.Raise();
    for (const Listener& l : kept) EXPECT_EQ(l.calls, 1);
    EXPECT_EQ(churn[0].calls + churn[1].calls + churn[2].calls + churn[3].calls, churnCallsBefore);
    ResetStaticEvents();
}

}  // namespace
