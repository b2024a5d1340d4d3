/*
 * Checks the order in which a Signal calls its listeners and what happens when listeners, tokens
 * or the signal itself go away, also in the middle of a dispatch. A Subscription is the token that
 * keeps its listener attached: resetting or destroying it removes the listener.
 */
#include "engine/core/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using engine::Signal;
using engine::Subscription;

namespace {

TEST(SignalTest, ListenersRunInAddOrderAndAddedDuringDispatchWaitForTheNext) {
    Signal<int> signal;
    std::vector<int> calls;
    Subscription late;
    auto a = signal.Subscribe([&](int v) {
        calls.push_back(v * 10 + 1);
        // Only the first dispatch finds the token inactive, so the third listener is added once.
        // It would have logged 13 in that dispatch and first appears as 23 in the next.
        if (!late.Active()) {
            late = signal.Subscribe([&](int w) { calls.push_back(w * 10 + 3); });
        }
    });
    auto b = signal.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    signal.Dispatch(1);
    EXPECT_EQ(calls, (std::vector<int>{11, 12}));
    signal.Dispatch(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 21, 22, 23}));
}

TEST(SignalTest, RemovalDuringDispatchTakesEffectAtOnce) {
    Signal<> signal;
    std::vector<int> calls;
    Subscription second;
    auto first = signal.Subscribe([&] {
        calls.push_back(1);
        // The second listener is next in line when it is removed, so the running dispatch has to
        // check again before calling it.
        second.Reset();
    });
    second = signal.Subscribe([&] { calls.push_back(2); });
    signal.Dispatch();
    EXPECT_EQ(calls, (std::vector<int>{1}));
    EXPECT_EQ(signal.Count(), 1u);
}

TEST(SignalTest, TokenUnsubscribesWhenItsOwnerGoesAndOutlivesTheSignal) {
    Signal<> signal;
    int calls = 0;
    {
        struct Owner {
            Subscription sub;
        };
        auto owner = std::make_unique<Owner>();
        owner->sub = signal.Subscribe([&] { ++calls; });
        signal.Dispatch();
    }
    signal.Dispatch();
    EXPECT_EQ(calls, 1);

    Subscription dangling;
    {
        Signal<> shortLived;
        dangling = shortLived.Subscribe([] {});
    }
    // The token learns of the signal's end by itself, without a call from the test.
    EXPECT_FALSE(dangling.Active());
    dangling.Reset();  // must not touch the dead signal
}

TEST(SignalTest, AListenerMayDestroyTheSignalsOwner) {
    struct Owner {
        Signal<> changed;
    };
    auto owner = std::make_unique<Owner>();
    int after = 0;
    // Destroys the signal while its own Dispatch is running this listener. The dispatch therefore
    // has to keep the list, and this closure, alive without relying on the Signal object.
    owner->changed.Add([&] { owner.reset(); });
    owner->changed.Add([&] { ++after; });
    owner->changed.Dispatch();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 1) << "listeners of the dispatch in progress still run";
}

}  // namespace
