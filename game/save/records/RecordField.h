#pragma once

#include <string>
#include <string_view>
#include <tuple>

namespace game {

// One named field of a saved record: its key in the save and the member it maps to.
template <typename T, typename M>
struct RecordField {
    std::string_view name;
    M T::*member;
    // A field added to an existing record: not written while empty, so files
    // made before it existed read and write back unchanged.
    bool omitWhenEmpty = false;
};

template <typename T, typename M>
constexpr RecordField<T, M> Field(std::string_view name, M T::*member) {
    return {name, member};
}

template <typename T, typename M>
constexpr RecordField<T, M> FieldOmittedWhenEmpty(std::string_view name, M T::*member) {
    return {name, member, true};
}

// Keys of a saved record that this version does not know, as compact JSON of an
// object (empty when there are none). They are written back unchanged, so a save
// made by a newer version loses nothing when an older one saves over it.
struct RawJson {
    std::string text;

    bool empty() const { return text.empty(); }
    bool operator==(const RawJson&) const = default;
};

}  // namespace game
