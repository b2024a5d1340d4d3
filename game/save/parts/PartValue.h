#pragma once

#include <optional>
#include <utility>
#include <variant>

namespace game {

// A saved part as both save writers take it: lent from where it lives (a
// service's own record, or the record kept as loaded), or made for this save,
// or none (written as null). Lending spares the copy a save made of every part
// on each write.
template <typename T>
class PartValue {
public:
    PartValue() = default;
    PartValue(T made) : value_(std::in_place_index<2>, std::move(made)) {}
    static PartValue Lend(const T& where) {
        PartValue p;
        p.value_.template emplace<1>(&where);
        return p;
    }
    static PartValue Lend(const std::optional<T>& where) {
        return where ? Lend(*where) : PartValue();
    }

    bool has_value() const { return value_.index() != 0; }
    const T& operator*() const {
        return value_.index() == 1 ? *std::get<1>(value_) : std::get<2>(value_);
    }
    // For the record the next save would write (a copy where lent).
    std::optional<T> Take() && {
        switch (value_.index()) {
            case 1:
                return *std::get<1>(value_);
            case 2:
                return std::move(std::get<2>(value_));
            default:
                return std::nullopt;
        }
    }

private:
    std::variant<std::monostate, const T*, T> value_;
};

}  // namespace game
