/*
 * Gives the start and looped mode lists without their NONE placeholders.
 */
#include "game/content/records/AdditionalFeature.h"

namespace game {

namespace {

// Order and duplicates are kept: {A, NONE, B, A} gives {A, B, A}.
std::vector<HoType::Type> Set(const std::vector<HoType::Type>& modes) {
    std::vector<HoType::Type> out;
    for (auto m : modes) {
        if (m != HoType::Type::NONE) {
            out.push_back(m);
        }
    }
    return out;
}

}  // namespace

std::vector<HoType::Type> AdditionalFeature::GetStartModes() const {
    return Set(startModes);
}

std::vector<HoType::Type> AdditionalFeature::GetLoopedModes() const {
    return Set(loopedModes);
}

}  // namespace game
