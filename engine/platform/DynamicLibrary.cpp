/*
 * Wraps dlopen and dlsym: Open keeps the handle of the first name that loads, and Find looks
 * symbols up in it.
 */
#include "engine/platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace engine {

bool DynamicLibrary::Open(std::initializer_list<const char*> names, std::string* error) {
    std::string why;
    for (const char* name : names) {
        void* handle = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            handle_ = handle;
            name_ = name;
            return true;
        }
        // dlerror clears its message once read, so it is called once per failure. Each failure
        // replaces the text before it, leaving the caller the reason for the last name tried.
        const char* reason = ::dlerror();
        why = reason != nullptr ? reason : std::string("cannot load ") + name;
    }
    if (error != nullptr) {
        *error = why;
    }
    return false;
}

void* DynamicLibrary::Find(const char* symbol, std::string* error) const {
    if (handle_ == nullptr) {
        if (error != nullptr) {
            *error = "library not loaded";
        }
        return nullptr;
    }
    void* address = ::dlsym(handle_, symbol);
    if (address == nullptr && error != nullptr) {
        *error = name_ + " has no " + symbol;
    }
    return address;
}

}  // namespace engine
