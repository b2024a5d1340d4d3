/*
 * Builds small object hierarchies and checks which objects and components the queries return, and
 * what reparenting does to a transform. A TestGame comes first in each test, since the objects are
 * made and searched inside it. Panel, Label and the two panel types further down carry no
 * behaviour; only their type matters to the lookups. Destroy changes lookup results at the call
 * itself, while game.Step() lets the frame pass, so some checks stand on both sides of a step.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

class Panel : public Component {};
class Label : public Component {};

TEST(ObjectQueryTest, FindsByTypeNamePathAndSibling) {
    testsupport::TestGame game;
    GameObject* root = GameObject::Create("Canvas");
    GameObject* window = GameObject::Create("Window", root);
    GameObject* title = GameObject::Create("Title", window);
    GameObject* hidden = GameObject::Create("Hidden", window);
    title->AddComponent<Label>();
    hidden->AddComponent<Panel>();
    hidden->SetActive(false);

    // The Panel's object is inactive, so the search passes over it unless the argument is true.
    // FindObjectOfType follows the same rule below.
    EXPECT_EQ(root->GetComponentInChildren<Panel>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Panel>(true), hidden->GetComponent<Panel>());
    EXPECT_EQ(GameObject::FindObjectOfType<Label>(), title->GetComponent<Label>());
    EXPECT_EQ(GameObject::FindObjectOfType<Panel>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Panel>(true), hidden->GetComponent<Panel>());
    EXPECT_EQ(GameObject::Find("Title"), title);
    // A name with slashes is followed as a path starting at the root object, while the bare
    // "Title" above matches two levels down.
    EXPECT_EQ(GameObject::Find("Canvas/Window/Title"), title);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr) << "Find sees active objects only";
    // The path starts below root, so "Canvas" is not part of it. Unlike Find, FindChild also
    // returns inactive objects.
    EXPECT_EQ(root->FindChild("Window/Hidden"), hidden);
    EXPECT_EQ(root->FindChild("Window/Nope"), nullptr);
    // Hidden was created second under Window, hence index 1. Moving it to the front changes the
    // child order that GetChild(0) reads next.
    EXPECT_EQ(hidden->transform()->GetSiblingIndex(), 1);
    hidden->transform()->SetAsFirstSibling();
    EXPECT_EQ(window->transform()->GetChild(0), hidden->transform());
    // The upward search begins with the object itself: the Label sits on title, not on one of its
    // parents.
    EXPECT_EQ(title->GetComponentInParent<Label>(), title->GetComponent<Label>());

    title->SetTag("Player");
    title->SetLayer(5);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(title->layer(), 5);
}

class BasePanel : public Component {};
class SubPanel : public BasePanel {};

// Lookups are remembered per object; whatever changes its components must show
// at once, in the same frame.
TEST(ObjectQueryTest, RememberedLookupsFollowEveryChangeOfTheComponents) {
    testsupport::TestGame game;
    GameObject* go = GameObject::Create("go");
    EXPECT_EQ(go->GetComponent<Panel>(), nullptr);
    auto* panel = go->AddComponent<Panel>();
    EXPECT_EQ(go->GetComponent<Panel>(), panel) << "a miss is not remembered past an add";
    EXPECT_EQ(go->GetComponents<Panel>().size(), 1u);
    auto* second = go->AddComponent<Panel>();
    // Components of one type come back in the order they were added, which also decides that
    // GetComponent returns panel before second.
    EXPECT_EQ(go->GetComponents<Panel>(), (std::vector<Panel*>{panel, second}));

    Destroy(panel);
    EXPECT_EQ(go->GetComponent<Panel>(), second) << "a destroyed one is gone at once";
    game.Step();
    // The step must not disturb the answer given before it: second is still alive and stays the
    // first live Panel.
    EXPECT_EQ(go->GetComponent<Panel>(), second);
    Destroy(second);
    EXPECT_EQ(go->GetComponent<Panel>(), nullptr);
    EXPECT_TRUE(go->GetComponents<Panel>().empty());

    // Lookups by a base type find a derived component.
    EXPECT_EQ(go->GetComponent<BasePanel>(), nullptr);
    // The miss just above was asked for as BasePanel, but the type added is SubPanel. Dropping
    // only what is remembered for the exact type added would leave that miss in place.
    auto* sub = go->AddComponent<SubPanel>();
    EXPECT_EQ(go->GetComponent<BasePanel>(), sub);

    // A swapped transform is found as what it is now.
    Transform* plain = go->GetComponent<Transform>();
    EXPECT_EQ(plain, go->transform());
    struct Wide : Transform {};
    // The lookup above has already returned plain for Transform, so the swap has to replace that
    // answer too. The pointer plain is not used after this line.
    auto* wide = go->ReplaceTransform<Wide>();
    EXPECT_EQ(go->GetComponent<Transform>(), wide);
    EXPECT_EQ(go->GetComponent<Wide>(), wide);

    // An object's destruction takes its components with it, for lookups too.
    GameObject* child = GameObject::Create("child", go);
    child->AddComponent<Label>();
    EXPECT_NE(go->GetComponentInChildren<Label>(), nullptr);
    // Only go is destroyed, yet child's Label must vanish as well. Both pointers are still used
    // below, before the step, so nothing may be freed at this call.
    Destroy(go);
    EXPECT_EQ(child->GetComponent<Label>(), nullptr);
    EXPECT_EQ(go->GetComponent<BasePanel>(), nullptr);
    game.Step();
}

TEST(ObjectQueryTest, ReparentingKeepsTheWorldTransform) {
    testsupport::TestGame game;
    GameObject* a = GameObject::Create("a");
    a->transform()->SetLocalPosition({100, 50, 2});
    a->transform()->SetLocalRotation(90);
    a->transform()->SetLocalScale({2, 2, 1});
    GameObject* b = GameObject::Create("b");
    b->transform()->SetLocalPosition({110, 50, 5});

    // SetParent keeps the world values by default and derives new local ones. The offset from a is
    // (10, 0); turned by -90 it is (0, -10), and divided by scale 2 it is (0, -5). The child's
    // local rotation and scale must likewise cancel the parent's 90 degrees and factor 2 for the
    // world values to stay 0 and 1.
    b->transform()->SetParent(a->transform());
    Vec3 p = b->transform()->position();
    EXPECT_NEAR(p.x, 110, 1e-3);
    EXPECT_NEAR(p.y, 50, 1e-3);
    EXPECT_NEAR(p.z, 5, 1e-3);
    Vec3 local = b->transform()->localPosition();
    EXPECT_NEAR(local.x, 0, 1e-3);
    EXPECT_NEAR(local.y, -5, 1e-3);  // rotated by -90 and halved
    EXPECT_NEAR(b->transform()->rotation(), 0, 1e-3);
    EXPECT_NEAR(b->transform()->lossyScale().x, 1, 1e-4);

    // Without a parent the local values are the world values, so b jumps from world y 50 to its
    // local y of -5.
    b->transform()->SetParent(nullptr, false);
    EXPECT_NEAR(b->transform()->position().y, -5, 1e-3) << "false keeps the local values";
}

TEST(ObjectQueryTest, ParentingUnderItsOwnChildIsRefused) {
    testsupport::TestGame game;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    // b is already a child of a, so accepting this would close a loop in the hierarchy. The call
    // must leave both parent links as they were.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST(ObjectQueryTest, ParentingUnderAnInactiveObjectDisablesTheChild) {
    testsupport::TestGame game;
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* c = GameObject::Create("c");
    c->transform()->SetParent(off->transform());
    // c was not switched off itself; the result comes from its new parent's state.
    EXPECT_FALSE(c->activeInHierarchy());
}

}  // namespace
