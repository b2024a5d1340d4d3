#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The sample content server publishes each of its long-running challenges as
// rounds of one calendar month, 2025 to 2035, each under its own id
// ("<challenge>_YYYY_MM"), and the long entry after them for the years around.
// The content tool writes the rounds; the game's looks of a challenge go with
// its rounds too.
struct ChallengeRounds {
    static constexpr int FIRST_YEAR = 2025;
    static constexpr int END_YEAR = 2036;  // the first year without rounds

    struct Round {
        std::string id;
        int64_t start = 0;  // UTC unix seconds, the month's first second
        int64_t end = 0;    // the next month's first second
    };

    static std::vector<Round> Of(std::string_view challengeId) {
        using namespace std::chrono;
        auto unix = [](year_month ym) {
            return static_cast<int64_t>(sys_seconds(sys_days(ym / 1)).time_since_epoch().count());
        };
        std::vector<Round> rounds;
        for (year_month ym = year{FIRST_YEAR} / January; ym < year{END_YEAR} / January;
             ym += months{1}) {
            const int y = static_cast<int>(ym.year());
            const unsigned m = static_cast<unsigned>(ym.month());
            std::string id(challengeId);
            id += "_" + std::to_string(y) + (m < 10 ? "_0" : "_") + std::to_string(m);
            rounds.push_back({std::move(id), unix(ym), unix(ym + months{1})});
        }
        return rounds;
    }
};

}  // namespace game
