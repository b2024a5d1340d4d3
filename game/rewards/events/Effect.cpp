/*
 * Turns an effect's textual definition into three times in UTC seconds and moves the top-up time
 * on as top-ups are paid. A new effect parses its start first, since a duration is added to it,
 * while a restored one takes its saved times unchanged. WhyInvalid runs the same parsers as the
 * constructor, so a definition it accepts never needs the constructor's fallbacks. The rest writes
 * the state out for the save and for debug texts.
 */
#include "game/rewards/events/Effect.h"

#include "engine/core/Clock.h"
#include "game/core/Common.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <limits>

namespace game {
namespace {

// The whole text as one decimal integer of T.
template <typename T>
std::optional<T> Decimal(std::string_view value) {
    // The parse must consume the text to its end: "3600" passes, while "3600s", " 3600", "+3600"
    // and a number too large for T give none.
    T out{};
    const char* end = value.data() + value.size();
    auto [ptr, ec] = std::from_chars(value.data(), end, out);
    if (value.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return out;
}

// The limit is tested before the sum, because signed overflow is undefined. With a at the maximum
// less 5 and b = 10, a exceeds the maximum less 10, so the maximum is returned.
int64_t AddClamped(int64_t a, int64_t b) {
    if (b > 0 && a > std::numeric_limits<int64_t>::max() - b) {
        return std::numeric_limits<int64_t>::max();
    }
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) {
        return std::numeric_limits<int64_t>::min();
    }
    return a + b;
}

}  // namespace

std::optional<int64_t> Effect::ParseStartTime(Initializer type, std::string_view value,
                                              int64_t now) {
    // A CODE effect ignores its value text, so even an unparsable one is accepted.
    if (type == Initializer::CODE) {
        return now;
    }
    return Decimal<int64_t>(value);
}

std::optional<int64_t> Effect::ParseEndTime(Finalizer type, std::string_view value, int64_t start) {
    if (type == Finalizer::TIMESTAMP) {
        return Decimal<int64_t>(value);
    }
    // The value counts seconds from the start: start 1000 with "3600" ends at 4600. A TIMESTAMP
    // end, handled above, does not depend on the start.
    std::optional<int32_t> duration = Decimal<int32_t>(value);
    if (!duration) {
        return std::nullopt;
    }
    return AddClamped(start, *duration);
}

std::string Effect::WhyInvalid(const EffectArgs& args) {
    // The 0 stands in for the clock and the start, since only whether the text parses matters
    // here. The first failing test gives the message.
    if (!ParseStartTime(args.BeginType, args.BeginTypeValue, 0)) {
        return fmt::format("BeginTypeValue \"{}\" is not a decimal timestamp", args.BeginTypeValue);
    }
    if (!ParseEndTime(args.FinishType, args.FinishTypeValue, 0)) {
        return fmt::format(
            "FinishTypeValue \"{}\" is not a decimal {}", args.FinishTypeValue,
            args.FinishType == Finalizer::TIMESTAMP ? "timestamp" : "number of seconds");
    }
    if (args.ResourceInterval <= 0) {
        return fmt::format("ResourceInterval {} is not above 0", args.ResourceInterval);
    }
    return {};
}

Effect::Effect(const EffectArgs& args, int64_t now) : _args(args) {
    _initTimestamp = ParseStartTime(args.BeginType, args.BeginTypeValue, now).value_or(now);
    _finishTimestamp = ParseEndTime(args.FinishType, args.FinishTypeValue, _initTimestamp)
                           .value_or(_initTimestamp);
    // A configured start in the past therefore leaves the first top-up already due.
    _rewardTimestamp = _initTimestamp;
}

// The times come from the save but the amount and interval from the current definition, so changed
// content alters later top-ups without moving the end of a running effect.
Effect::Effect(const EffectArgs& args, const ActiveEffectData& saved)
    : _args(args),
      _initTimestamp(saved.initTimestamp),
      _finishTimestamp(saved.finishTimestamp),
      _rewardTimestamp(saved.rewardTimestamp) {}

void Effect::Update(int64_t now) {
    // Wide arithmetic: a saved time far from now must not overflow.
    using Wide = __int128;
    // Keeps the division defined, as the constructors do not check the interval themselves.
    const Wide interval = _args.ResourceInterval > 0 ? _args.ResourceInterval : 1;
    // Truncated toward zero, as the boundary rule counts it.
    const Wide q = (Wide(now) - Wide(_rewardTimestamp)) / interval;
    // The extra 1 makes the result lie strictly after now. With a top-up due at 1000 and an
    // interval of 600, now = 2500 gives q = 2 and 2800; now = 2200, exactly on a boundary, also
    // gives 2800.
    const Wide next = Wide(_rewardTimestamp) + interval * (q + 1);
    const Wide lo = std::numeric_limits<int64_t>::min();
    const Wide hi = std::numeric_limits<int64_t>::max();
    _rewardTimestamp = static_cast<int64_t>(next < lo ? lo : (next > hi ? hi : next));
}

ActiveEffectData Effect::ToSaveData() const {
    ActiveEffectData d;
    // Only the id stands for the definition, which has to be looked up again on loading.
    d.effectId = _args.Id;
    d.initTimestamp = _initTimestamp;
    d.finishTimestamp = _finishTimestamp;
    d.rewardTimestamp = _rewardTimestamp;
    return d;
}

std::string Effect::LocalTimeText(int64_t unixSeconds, const engine::WallClock& clock) {
    static constexpr std::array<const char*, 7> kDays = {
        "Thursday", "Friday", "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday"};
    static constexpr std::array<const char*, 12> kMonths = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    // The clock takes milliseconds.
    const engine::CivilTime t = clock.ToLocal(unixSeconds * 1000);
    // Days since 1970-01-01 (a Thursday) of the local calendar date.
    const int64_t localSeconds = unixSeconds + t.utcOffsetSeconds;
    int64_t days = localSeconds / 86400;
    // Division truncates toward zero, so times before 1970 need one day less: -1 second gives day
    // 0, corrected to -1, which the weekday formula turns into index 6, Wednesday. With an offset
    // of 7200, 82800 becomes 90000, day 1, a Friday.
    if (localSeconds % 86400 < 0) {
        --days;
    }
    const auto weekday = static_cast<size_t>(((days % 7) + 7) % 7);
    // A month outside 1 to 12 falls back to the first name, keeping the index within the array.
    const auto month = static_cast<size_t>(t.month >= 1 && t.month <= 12 ? t.month - 1 : 0);
    return fmt::format("{}, {} {} {} {:02}:{:02}:{:02}", kDays[weekday], t.day, kMonths[month],
                       t.year, t.hour, t.minute, t.second);
}

std::string Effect::GetInitLocalTime() const {
    return LocalTimeText(_initTimestamp, Common::Clock());
}

std::string Effect::GetRewardLocalTime() const {
    return LocalTimeText(_rewardTimestamp, Common::Clock());
}

std::string Effect::GetFinishLocalTime() const {
    return LocalTimeText(_finishTimestamp, Common::Clock());
}

}  // namespace game
