/*
 * Taps the same item twice, with selectAgain off and then on, and counts the events it raises. The
 * second tap must keep the selection without a deselect, and raises selected again only when the
 * flag is set.
 */
#include "engine/core/GameObject.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(SelectorAgainTest, ASecondTapOnTheSelectionRaisesItOnlyWhenAsked) {
    for (bool again : {false, true}) {
        // A new game for each pass, so the second starts with no selection left from the first.
        testsupport::TestGame game;
        auto* cam = GameObject::Create("cam");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>()->SetOrthographicSize(540);
        auto* item = GameObject::Create("item");
        item->AddComponent<BoxCollider2D>(Vec2{100, 100});
        auto* selectable = item->AddComponent<Selectable>();
        auto* selector = GameObject::Create("board")->AddComponent<Selector>();
        selector->selectAgain = again;
        int selects = 0, deselects = 0;
        Subscription s = selectable->selected.Subscribe([&](Selectable*) { ++selects; });
        Subscription d = selectable->deselected.Subscribe([&](Selectable*) { ++deselects; });
        game.Tap({960, 540});
        game.Tap({960, 540});
        EXPECT_EQ(selects, again ? 2 : 1);
        EXPECT_EQ(deselects, 0);
        EXPECT_EQ(selector->current(), selectable);
    }
}

}  // namespace
