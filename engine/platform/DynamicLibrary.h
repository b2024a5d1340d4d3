#pragma once

#include <initializer_list>
#include <string>

namespace engine {

// A system library opened while the game runs rather than by the loader
// before `main`, for what only some runs need (the network, the sound card).
// Stays loaded for the rest of the run once opened.
class DynamicLibrary {
public:
    // The first of `names` (sonames) that opens; false with the loader's reason.
    bool Open(std::initializer_list<const char*> names, std::string* error);
    bool IsOpen() const { return handle_ != nullptr; }

    // Sets `out` to the function named `symbol`; false (and a reason) when the
    // library lacks it.
    template <typename F>
    bool Bind(F& out, const char* symbol, std::string* error) const {
        out = reinterpret_cast<F>(Find(symbol, error));
        return out != nullptr;
    }

private:
    void* Find(const char* symbol, std::string* error) const;

    void* handle_ = nullptr;
    std::string name_;
};

}  // namespace engine
