#pragma once

#include <string>
#include <string_view>

namespace game {

// Text form of the content records. Reading never throws: a text that does not
// parse (or is not an object) gives false with the reason; missing keys keep the
// record's defaults and unknown keys are ignored. A leading byte-order mark is
// accepted. Available for every content record type.
template <typename T>
bool ReadRecord(std::string_view text, T& out, std::string* error = nullptr);

// Keys in field order; indent -1 writes one line.
template <typename T>
std::string WriteRecord(const T& record, int indent = -1);

}  // namespace game
