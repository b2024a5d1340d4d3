#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// The sample content runs its always-on challenges and its dated effect as
// rounds of one calendar month, 2025 to 2035, each under its own id
// ("<id>_YYYY_MM"), and a game event of many months as back-to-back rounds of
// its months under its own id, so that a countdown reads days, not decades.
// The content tool writes the rounds; the game's looks of a challenge go with
// its rounds.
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
        std::vector<Round> rounds;
        for (year_month ym = year{FIRST_YEAR} / January; ym < year{END_YEAR} / January;
             ym += months{1}) {
            const int y = static_cast<int>(ym.year());
            const unsigned m = static_cast<unsigned>(ym.month());
            std::string roundId(id);
            roundId += "_" + std::to_string(y) + (m < 10 ? "_0" : "_") + std::to_string(m);
            rounds.push_back({std::move(roundId), Unix(ym), Unix(ym + months{1})});
        }
        return rounds;
    }

    // [start, end) cut at each month's first second inside it: the first and
    // last pieces may be part months. Empty when the span is.
    static std::vector<std::pair<int64_t, int64_t>> SplitByMonth(int64_t start, int64_t end) {
        using namespace std::chrono;
        std::vector<std::pair<int64_t, int64_t>> pieces;
        if (start >= end) {
            return pieces;
        }
        const year_month_day first{floor<days>(sys_seconds(seconds(start)))};
        int64_t from = start;
        for (year_month ym = first.year() / first.month() + months{1}; Unix(ym) < end;
             ym += months{1}) {
            pieces.emplace_back(from, Unix(ym));
            from = Unix(ym);
        }
        pieces.emplace_back(from, end);
        return pieces;
    }

private:
    static int64_t Unix(std::chrono::year_month ym) {
        using namespace std::chrono;
        return static_cast<int64_t>(sys_seconds(sys_days(ym / 1)).time_since_epoch().count());
    }
};

}  // namespace game
