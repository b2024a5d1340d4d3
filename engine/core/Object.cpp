/*
 * Keeps the slot table that lets weak handles notice a destroyed object without touching its
 * memory. An object takes a slot when constructed, goes stale on Kill, and gives the slot back on
 * Release. Those last two steps may lie far apart, so a destroyed object still in memory keeps its
 * slot to itself.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool alive = false;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a default Ref is empty
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

Registry& Reg() {
    static Registry reg;
    return reg;
}

}  // namespace

Object::Object(std::string name) : name_(std::move(name)) { ObjectRegistry::Register(*this); }

Object::~Object() {
    // An object deleted without MarkDestroyed still has to make its handles stale before its slot
    // is freed.
    if (!destroyed_) {
        ObjectRegistry::Kill(*this);
    }
    ObjectRegistry::Release(*this);
}

void Object::MarkDestroyed() {
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    ObjectRegistry::Kill(*this);
}

bool ObjectRegistry::IsAlive(uint32_t slot, uint32_t generation) {
    auto& reg = Reg();
    if (slot == 0 || slot >= reg.slots.size()) {
        return false;
    }
    const Slot& s = reg.slots[slot];
    return s.alive && s.generation == generation;
}

size_t ObjectRegistry::LiveCount() { return Reg().live; }

void ObjectRegistry::Register(Object& obj) {
    auto& reg = Reg();
    uint32_t index;
    if (!reg.freeSlots.empty()) {
        index = reg.freeSlots.back();
        reg.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(reg.slots.size());
        reg.slots.push_back(Slot{});
    }
    Slot& s = reg.slots[index];
    s.object = &obj;
    s.alive = true;
    obj.slot_ = index;
    // The object keeps this number after Kill, so its instance id stays the same. If a slot's
    // first object had generation 1, the next one there gets 2.
    obj.generation_ = s.generation;
    ++reg.live;
}

void ObjectRegistry::Kill(Object& obj) {
    auto& reg = Reg();
    Slot& s = reg.slots[obj.slot_];
    if (s.object == &obj && s.alive) {
        s.alive = false;
        ++s.generation;  // every handle taken so far is stale from here on
        --reg.live;
    }
}

void ObjectRegistry::Release(Object& obj) {
    auto& reg = Reg();
    Slot& s = reg.slots[obj.slot_];
    if (s.object == &obj) {
        s.object = nullptr;
        reg.freeSlots.push_back(obj.slot_);
    }
}

}  // namespace engine
