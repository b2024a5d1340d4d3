#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The sample content runs its always-on challenges and its dated effect as
// rounds of one calendar month, 2025 to 2035, each under its own id
// ("<id>_YYYY_MM"), so that a countdown reads days, not decades. The content
// tool writes the rounds; the game's looks of a challenge go with its rounds.
struct MonthlyRounds {
    static constexpr int FIRST_YEAR = 2025;
    static constexpr int END_YEAR = 2036;  // the first year without rounds
    // How the sources say "always running": from 0 to at least this (2100-01-01).
    static constexpr int64_t RUNNING_UNTIL = 4102444800;

    struct Round {
        std::string id;
        int64_t start = 0;  // UTC unix seconds, the month's first second
        int64_t end = 0;    // the next month's first second
    };

    static std::vector<Round> Of(std::string_view id) {
        using namespace std::chrono;
        auto unix = [](year_month ym) {
            return static_cast<int64_t>(sys_seconds(sys_days(ym / 1)).time_since_epoch().count());
        };
        std::vector<Round> rounds;
        for (year_month ym = year{FIRST_YEAR} / January; ym < year{END_YEAR} / January;
             ym += months{1}) {
            const int y = static_cast<int>(ym.year());
            const unsigned m = static_cast<unsigned>(ym.month());
            std::string roundId(id);
            roundId += "_" + std::to_string(y) + (m < 10 ? "_0" : "_") + std::to_string(m);
            rounds.push_back({std::move(roundId), unix(ym), unix(ym + months{1})});
        }
        return rounds;
    }
};

}  // namespace game
