/*
 * Each step finds which hittable colliders overlap a trigger, compares that set with the contacts
 * kept from the step before, and tells the receivers on both objects about the difference. One
 * static ContactSystem holds the contacts, the frame hook and the receivers, which register and
 * unregister themselves in their constructor and destructor. Step stores the new contact list
 * before Tell calls any receiver, so what a receiver changes is picked up by a later step.
 */
#include "engine/input/TriggerContacts.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/Collider2D.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Contact {
    Ref<Collider2D> trigger;
    Ref<Collider2D> other;
    // The ids are plain numbers, so a contact can still be matched after one of its Refs has gone
    // empty.
    uint64_t a = 0;  // the two instance ids, smaller first
    uint64_t b = 0;
};

struct ContactSystem {
    std::vector<Contact> contacts;
    Subscription hook;
    // The engine that `hook` belongs to; Watch compares it with the running one.
    Engine* engine = nullptr;
    std::vector<TriggerReceiver2D*> receivers;
};

ContactSystem& System() {
    // Built on first use, so a receiver constructed during static initialization can already
    // register.
    static ContactSystem system;
    return system;
}

std::pair<uint64_t, uint64_t> PairKey(const Collider2D& x, const Collider2D& y) {
    uint64_t i = x.GetInstanceId();
    uint64_t j = y.GetInstanceId();
    // Ids 7 and 3 give (3, 7) whichever collider comes first, so a pair has one key.
    return i < j ? std::make_pair(i, j) : std::make_pair(j, i);
}

void Tell(Collider2D* self, Collider2D* other, bool enter) {
    if (self == nullptr || other == nullptr) {
        return;
    }
    GameObject* go = self->gameObject();
    if (go == nullptr || go->IsDestroyed()) {
        return;
    }
    // Snapshot: a receiver may add or remove components.
    std::vector<Ref<Component>> receivers;
    for (Component* c : go->GetComponents<Component>()) {
        if (dynamic_cast<TriggerReceiver2D*>(c) != nullptr) {
            receivers.emplace_back(c);
        }
    }
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        // Asked right before each call, because an earlier receiver may have destroyed or disabled
        // a later one.
        if (c == nullptr || !c->isActiveAndEnabled()) {
            continue;
        }
        auto* r = dynamic_cast<TriggerReceiver2D*>(c);
        if (enter) {
            r->OnTriggerEnter2D(*other);
        } else {
            r->OnTriggerExit2D(*other);
        }
    }
}

bool AnyReceiverListens() {
    for (TriggerReceiver2D* r : System().receivers) {
        auto* c = dynamic_cast<Component*>(r);
        if (c != nullptr && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

bool Overlap(const Rect& x, const Rect& y) {
    // Strict comparisons: x spans 0 to 2 and 2 to 4 only share an edge, 2 < 2 fails, and they do
    // not overlap.
    return x.x < y.xMax() && y.x < x.xMax() && x.y < y.yMax() && y.y < x.yMax();
}

// A hittable collider with its world bounds of this step.
struct Placed {
    Collider2D* collider;
    Rect bounds;
    size_t order;  // in Collider2D::All()
};

}  // namespace

TriggerReceiver2D::TriggerReceiver2D() {
    System().receivers.push_back(this);
}

TriggerReceiver2D::~TriggerReceiver2D() {
    std::erase(System().receivers, this);
}

bool TriggerContacts::Touching(const Collider2D& a, const Collider2D& b) {
    return Overlap(a.bounds(), b.bounds());
}

void TriggerContacts::Watch() {
    ContactSystem& s = System();
    Engine* e = Engine::Current();
    // Repeated calls are cheap: nothing happens while the hook on the current engine is active.
    // For a new engine the old contacts are dropped without exits.
    if (e == nullptr || (e == s.engine && s.hook.Active())) {
        return;
    }
    s.engine = e;
    s.contacts.clear();
    s.hook = e->Hook(FramePhase::AfterRoutines).Subscribe([] { Step(); });
}

size_t TriggerContacts::ContactCount() {
    return System().contacts.size();
}

void TriggerContacts::Step() {
    ContactSystem& s = System();
    if (!AnyReceiverListens()) {
        return;
    }
    // The contacts of this step, found before anyone hears of them: receivers
    // switch objects and may create colliders. Bounds once per collider, then
    // a sweep along x: only colliders whose spans overlap there are compared.
    std::vector<Placed> placed;
    // Without a trigger no pair can form, so the sort and sweep are skipped; `now` stays empty and
    // the old contacts all count as left.
    bool anyTrigger = false;
    const std::vector<Collider2D*>& all = Collider2D::All();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->IsHittable()) {
            placed.push_back({all[i], all[i]->bounds(), i});
            anyTrigger = anyTrigger || all[i]->isTrigger();
        }
    }
    std::vector<Contact> now;
    if (anyTrigger) {
        std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return a.bounds.x < b.bounds.x || (a.bounds.x == b.bounds.x && a.order < b.order);
        });
        // (trigger, other) by their places in All(): the order the pairs
        // were found in when every trigger was tried against every collider.
        std::vector<std::pair<const Placed*, const Placed*>> pairs;
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            // The list is sorted by left edge, so the first collider starting at or past p's right
            // edge ends the search. With p spanning 0 to 2, one starting at 1 is compared and one
            // starting at 2 stops the loop.
            for (size_t j = i + 1; j < placed.size() && placed[j].bounds.x < p.bounds.xMax(); ++j) {
                const Placed& q = placed[j];
                if ((!p.collider->isTrigger() && !q.collider->isTrigger()) ||
                    p.collider->gameObject() == q.collider->gameObject() ||
                    !Overlap(p.bounds, q.bounds)) {
                    continue;
                }
                // Two triggers touching make one contact, the earlier one's.
                const bool pLeads =
                    p.collider->isTrigger() && (!q.collider->isTrigger() || p.order < q.order);
                pairs.emplace_back(pLeads ? &p : &q, pLeads ? &q : &p);
            }
        }
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
            return a.first->order != b.first->order ? a.first->order < b.first->order
                                                    : a.second->order < b.second->order;
        });
        now.reserve(pairs.size());
        for (const auto& [t, o] : pairs) {
            auto [a, b] = PairKey(*t->collider, *o->collider);
            now.push_back({Ref<Collider2D>(t->collider), Ref<Collider2D>(o->collider), a, b});
        }
    }
    auto in = [](const std::vector<Contact>& list, const Contact& c) {
        return std::any_of(list.begin(), list.end(),
                           [&](const Contact& x) { return x.a == c.a && x.b == c.b; });
    };
    std::vector<Contact> left;
    // Old contacts A, B against present B, C: A goes to `left`, B to `kept`, and C to `entered`
    // and the end of `kept`. Appending new ones keeps the list in the order the contacts began.
    std::vector<Contact> kept;
    for (Contact& c : s.contacts) {
        (in(now, c) ? kept : left).push_back(std::move(c));
    }
    std::vector<Contact> entered;
    for (Contact& c : now) {
        if (!in(kept, c)) {
            // Copied before the move on the next line empties it.
            entered.push_back(c);
            kept.push_back(std::move(c));
        }
    }
    s.contacts = std::move(kept);
    // Exits are told before enters, and the trigger's side before the other's. Both loops run over
    // local lists, so receivers cannot disturb them by changing the stored contacts.
    for (const Contact& c : left) {
        Tell(c.trigger.Get(), c.other.Get(), false);
        Tell(c.other.Get(), c.trigger.Get(), false);
    }
    for (const Contact& c : entered) {
        Tell(c.trigger.Get(), c.other.Get(), true);
        Tell(c.other.Get(), c.trigger.Get(), true);
    }
}

}  // namespace engine
