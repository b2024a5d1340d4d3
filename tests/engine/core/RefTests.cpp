/*
 * Checks that a Ref reads as empty from the moment its target is destroyed, before the step that
 * frees it, and stays empty when another object takes over the slot. A component's Ref empties
 * both when the component itself is destroyed and when its object is.
 */
#include "engine/core/GameObject.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Marker : public Component {};

TEST(RefTest, StaleRefStaysEmptyAfterItsSlotIsReused) {
    testsupport::TestGame game;
    GameObject* first = GameObject::Create("first");
    Ref<GameObject> stale(first);
    // Read now because first must not be dereferenced once the step has freed it.
    uint64_t firstId = first->GetInstanceId();
    ASSERT_TRUE(stale);

    Destroy(first);
    EXPECT_FALSE(stale);
    game.Step();  // memory and slot freed

    // The freed slot is reused by the next object made.
    GameObject* second = GameObject::Create("second");
    // The low 32 bits of the id are the slot, equal here for both objects, so a Ref needs more
    // than the slot to tell them apart.
    EXPECT_EQ(static_cast<uint32_t>(second->GetInstanceId()), static_cast<uint32_t>(firstId));
    EXPECT_FALSE(stale) << "the old handle must not see the new object";
    EXPECT_EQ(stale.Get(), nullptr);
    Ref<GameObject> fresh(second);
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(fresh == stale);
}

TEST(RefTest, ComponentRefsConvertAndEmptyWithTheirObject) {
    testsupport::TestGame game;
    GameObject* go = GameObject::Create("holder");
    Ref<Marker> marker(go->AddComponent<Marker>());
    Ref<Component> base = marker;
    EXPECT_EQ(base.Get(), marker.Get());
    Ref<Marker> none;
    EXPECT_FALSE(none);
    Destroy(go);
    EXPECT_FALSE(marker);
    EXPECT_FALSE(base);
}

TEST(RefTest, DestroyingOneComponentLeavesTheObject) {
    testsupport::TestGame game;
    GameObject* go = GameObject::Create("holder");
    auto* m = go->AddComponent<Marker>();
    Ref<Marker> ref(m);
    Destroy(m);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Marker>(), nullptr) << "lookups skip the dead";
    game.Step();
    // The dead component leaves the list at the step; before that, lookups have to skip it.
    EXPECT_EQ(go->components().size(), 1u);  // only the transform is left
}

}  // namespace
