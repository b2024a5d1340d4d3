#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/TriggerContacts.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testsupport::TestGame;

namespace {

std::vector<std::string> gHeard;

// Writes "self+other" for an enter and "self-other" for an exit.
class Listener : public Component, public TriggerReceiver2D {
public:
    void OnTriggerEnter2D(Collider2D& other) override {
        gHeard.push_back(gameObject()->name() + "+" + other.gameObject()->name());
    }
    void OnTriggerExit2D(Collider2D& other) override {
        gHeard.push_back(gameObject()->name() + "-" + other.gameObject()->name());
    }
};

BoxCollider2D* Box(const char* name, float x, float width, bool trigger) {
    auto* go = GameObject::Create(name);
    go->transform()->SetPosition({x, 0, 0});
    auto* box = go->AddComponent<BoxCollider2D>(Vec2{width, 10});
    box->SetTrigger(trigger);
    go->AddComponent<Listener>();
    return box;
}

std::vector<std::string> Heard(TestGame& game) {
    gHeard.clear();
    game.Step();
    return gHeard;
}

}  // namespace

// Contacts of one step are told in the order of the triggers' creation, then
// of the others', whatever their places on screen; two touching triggers make
// one contact; boxes that only share an edge do not touch.
TEST(TriggerContactsTest, ContactsBeginInCreationOrderAndEndWhenApart) {
    TestGame game;
    Box("mid", 0, 20, true);
    Box("wide", 100, 400, true);  // spans -100..300
    Box("left", -60, 20, false);
    Box("right", 250, 20, false);
    Box("edge", 310, 20, false);  // 300..320: only the wide trigger's edge
    EXPECT_EQ(Heard(game), (std::vector<std::string>{"mid+wide", "wide+mid", "wide+left",
                                                     "left+wide", "wide+right", "right+wide"}));
    EXPECT_EQ(TriggerContacts::ContactCount(), 3u);
    EXPECT_TRUE(Heard(game).empty());

    // Moved apart, switched off, deactivated: each leaves at the next step.
    auto* right = GameObject::Find("right");
    right->transform()->SetPosition({1000, 0, 0});
    GameObject::Find("mid")->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(Heard(game),
              (std::vector<std::string>{"mid-wide", "wide-mid", "wide-right", "right-wide"}));
    GameObject::Find("left")->SetActive(false);
    EXPECT_EQ(Heard(game), (std::vector<std::string>{"wide-left"}));
    EXPECT_EQ(TriggerContacts::ContactCount(), 0u);
}

// With no receiver enabled nothing is compared; the first step with one tells
// what changed since: a contact that began in between enters, one that ended
// leaves.
TEST(TriggerContactsTest, WithoutAnEnabledReceiverTheStepsWaitAndThenCatchUp) {
    TestGame game;
    BoxCollider2D* gate = Box("gate", 0, 100, true);
    BoxCollider2D* stay = Box("stay", 10, 20, false);
    BoxCollider2D* come = Box("come", 2000, 20, false);
    EXPECT_EQ(Heard(game), (std::vector<std::string>{"gate+stay", "stay+gate"}));

    std::vector<Listener*> listeners;
    for (Collider2D* c : {static_cast<Collider2D*>(gate), static_cast<Collider2D*>(stay),
                          static_cast<Collider2D*>(come)}) {
        listeners.push_back(c->gameObject()->GetComponent<Listener>());
        listeners.back()->SetEnabled(false);
    }
    stay->transform()->SetPosition({1000, 0, 0});
    come->transform()->SetPosition({-10, 0, 0});
    EXPECT_TRUE(Heard(game).empty());
    EXPECT_EQ(TriggerContacts::ContactCount(), 1u);  // kept as it was

    for (Listener* l : listeners) {
        l->SetEnabled(true);
    }
    EXPECT_EQ(Heard(game),
              (std::vector<std::string>{"gate-stay", "stay-gate", "gate+come", "come+gate"}));
}
