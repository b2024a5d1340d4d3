#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One line of a dialog; all lines of a dialog share its id.
struct Dialog {
    static constexpr int32_t MAX_PERSONS = 3;
    enum class PersonVersion : int32_t { Normal = 0, Smile = 1, Surprise = 2, None = 3 };

    std::string id = "New Dialog";
    std::string backgroundId;
    std::vector<std::string> persons = std::vector<std::string>(MAX_PERSONS);
    std::vector<std::string> names = std::vector<std::string>(MAX_PERSONS);
    std::vector<PersonVersion> personVersions =
        std::vector<PersonVersion>(MAX_PERSONS, PersonVersion::None);
    // 1-based slot of the speaker.
    int32_t speakingPerson = -1;
    std::string specialObjectId;
    std::string textId = "#text_id";
    int32_t order = -1;

    Dialog DeepCopy() const { return *this; }
};

}  // namespace game
