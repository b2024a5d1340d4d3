#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

// Base of everything that lives in a scene (GameObject, Component). Each object
// holds a slot in the registry; the slot's generation changes when the object
// is destroyed, which is what makes Ref<T> read empty.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // True from the moment Destroy was called on this object (or its owner).
    bool IsDestroyed() const { return destroyed_; }
    uint64_t GetInstanceId() const { return (static_cast<uint64_t>(generation_) << 32) | slot_; }

protected:
    explicit Object(std::string name = {});

private:
    friend class ObjectRegistry;
    friend class Engine;
    template <typename T>
    friend class Ref;

    void MarkDestroyed();

    std::string name_;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool destroyed_ = false;
};

// Slot table shared by all objects of the process.
class ObjectRegistry {
public:
    static bool IsAlive(uint32_t slot, uint32_t generation);
    static size_t LiveCount();

private:
    friend class Object;
    static void Register(Object& obj);
    static void Kill(Object& obj);     // destroyed: handles go stale now
    static void Release(Object& obj);  // memory gone: slot may be reused
};

// Weak handle to an object: reads empty once the object is destroyed, also when
// its slot has since been reused by another object.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit on purpose
    Ref(T* ptr) { Assign(ptr); }  // NOLINT: implicit on purpose

    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other)  // NOLINT: implicit on purpose
        : slot_(other.slot_), generation_(other.generation_), ptr_(other.ptr_) {}

    T* Get() const {
        return (ptr_ != nullptr && ObjectRegistry::IsAlive(slot_, generation_)) ? ptr_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return Get() == nullptr; }
    void Reset() {
        ptr_ = nullptr;
        slot_ = 0;
        generation_ = 0;
    }

    // Same object (both empty also compare equal).
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        const void* a = Get();
        const void* b = other.Get();
        return a == b;
    }
    bool operator==(const T* other) const { return Get() == other; }

private:
    template <typename U>
    friend class Ref;

    static const Object* AsObject(const T* p) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<const Object*>(p);
        } else {
            return dynamic_cast<const Object*>(p);
        }
    }
    void Assign(T* ptr) {
        const Object* obj = ptr ? AsObject(ptr) : nullptr;
        if (obj == nullptr || obj->IsDestroyed()) {
            return;
        }
        ptr_ = ptr;
        slot_ = obj->slot_;
        generation_ = obj->generation_;
    }

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    T* ptr_ = nullptr;
};

}  // namespace engine
