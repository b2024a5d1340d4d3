#pragma once

#include <cstddef>
#include <cstdint>

namespace game::savefuzz {

// What one input did to the readers of save data that comes from outside.
struct Outcome {
    bool file = false;     // read as a whole save file
    bool payload = false;  // read as the CBOR payload of a sealed save file
    bool payloadTooDeep = false;
    bool restore = false;  // taken as a restored save (JSON text)
    bool restoreTooDeep = false;
};

// The save's fuzz target: every reader of saves from disk or the network sees
// the input, and whatever reads is written back and read again. Never crashes,
// never throws; LLVMFuzzerTestOneInput calls it.
Outcome RunOne(const std::uint8_t* data, std::size_t size);

}  // namespace game::savefuzz
