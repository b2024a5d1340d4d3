/*
 * Turns the text of the challenge file into records in two passes. ParseRows first walks the whole
 * text with the light scanner, checking its syntax and noting for each row of "Data" its text,
 * dates and id. It then goes through the rows in file order: a row whose dates already show that
 * it does not run is passed over, and the others go to the full JSON reader and down through the
 * nested Read functions. Parse and ParseRunning differ only in whether they pass a time. The
 * caller's container is replaced only when the whole read succeeds.
 */
#include "game/progression/challenges/ChallengeRecords.h"

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"
#include "engine/io/JsonScanner.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/NameValidator.h"
#include "game/core/TimeManager.h"
#include "game/monetizr/MonetizrItemIds.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <set>

namespace game {
namespace {

using Json = nlohmann::json;
using engine::JsonUtil;

// Where a number outside the enumeration was read: the challenge's id and the field.
struct Context {
    // Owned copy, so that the context does not depend on the record being filled.
    std::string challengeId;
};

// The value already in the field serves as the default, so callers pass freshly constructed
// records. The check needs enumerators that run without gaps from 0 to `last`: a
// "CollectionRewardType" of 7 against NONE = 4 is logged and the field stays NONE.
template <typename E>
void ReadEnum(const Json& j, std::string_view key, E& field, E last, const Context& where) {
    const Json* v = JsonUtil::Find(j, key);
    if (v == nullptr) {
        return;
    }
    using U = std::underlying_type_t<E>;
    const U fallback = static_cast<U>(field);
    const U n = JsonUtil::As<U>(*v, fallback);
    if (n < 0 || n > static_cast<U>(last)) {
        engine::Log::Error(
            "content error: challenge \"{}\": \"{}\" = {} names nothing; the default "
            "stays",
            where.challengeId, key, n);
        return;
    }
    field = static_cast<E>(n);
}

template <typename T>
void ReadScalar(const Json& j, std::string_view key, T& field) {
    field = JsonUtil::Get<T>(j, key, field);
}

// A missing list keeps the default, while a present one replaces it whole, even when it is empty.
// PointThresholds starts as five times -1; a file with [10, 20] leaves exactly two entries. Each
// element yields one item, so an element that is not an object still takes its place with default
// values.
template <typename T, typename ReadOne>
void ReadList(const Json& j, std::string_view key, std::vector<T>& field, ReadOne readOne) {
    const Json* list = JsonUtil::FindArray(j, key);
    if (list == nullptr) {
        return;
    }
    std::vector<T> out;
    out.reserve(list->size());
    for (const Json& e : *list) {
        T item{};
        readOne(e, item);
        out.push_back(std::move(item));
    }
    field = std::move(out);
}

void ReadResource(const Json& j, ChallengeResource& r, const Context& where) {
    if (!j.is_object()) {
        return;
    }
    ReadScalar(j, "IconName", r.IconName);
    ReadEnum(j, "Type", r.Type, Config::Resources::NONE, where);
    ReadScalar(j, "Amount", r.Amount);
}

void ReadReward(const Json& j, ChallengeReward& r, const Context& where) {
    if (!j.is_object()) {
        return;
    }
    ReadList(j, "Resources", r.Resources,
             [&](const Json& e, ChallengeResource& out) { ReadResource(e, out, where); });
    ReadEnum(j, "BookType", r.BookType, LootBoxType::NONE, where);
    ReadScalar(j, "BooksAmount", r.BooksAmount);
    ReadEnum(j, "HintType", r.HintType, HintManager::HintType::NONE, where);
    ReadScalar(j, "HintsAmount", r.HintsAmount);
    ReadScalar(j, "FlyingObjectId", r.FlyingObjectId);
    ReadScalar(j, "MapDecorationId", r.MapDecorationId);
    ReadScalar(j, "SectorOverlayId", r.SectorOverlayId);
    ReadScalar(j, "SectorId", r.SectorId);
    ReadEnum(j, "CollectionRewardType", r.CollectionRewardType,
             ChallengeReward::CollectionReward::NONE, where);
    ReadScalar(j, "CollectionRewardData", r.CollectionRewardData);
    ReadScalar(j, "CollectionElementsAmount", r.CollectionElementsAmount);
}

// A missing "Rewards" keeps the single default reward, but an empty list in the file gives a tier
// without rewards, so readers of the first reward have to check for one.
void ReadGroup(const Json& j, ChallengeRewardsGroup& g, const Context& where) {
    if (!j.is_object()) {
        return;
    }
    ReadScalar(j, "StarsValue", g.StarsValue);
    ReadList(j, "Rewards", g.Rewards,
             [&](const Json& e, ChallengeReward& out) { ReadReward(e, out, where); });
}

void ReadHoLocation(const Json& j, HOChallengeLocation& h, const Context& where) {
    if (!j.is_object()) {
        return;
    }
    ReadScalar(j, "Id", h.Id);
    if (const Json* types = JsonUtil::FindArray(j, "Types")) {
        std::vector<HoType::Type> out;
        for (const Json& t : *types) {
            HoType::Type mode = HoType::Type::NONE;
            // The fallback -1 lies outside the range, so it takes the error branch below instead
            // of passing for mode 0.
            const int32_t n = JsonUtil::As<int32_t>(t, -1);
            if (n < 0 || n > static_cast<int32_t>(HoType::Type::NONE)) {
                engine::Log::Error(
                    "content error: challenge \"{}\": search mode {} of \"{}\" names "
                    "nothing; NONE stands for it",
                    where.challengeId, n, h.Id);
            } else {
                mode = static_cast<HoType::Type>(n);
            }
            // A bad mode is still added, as NONE, so the list keeps its length and the later modes
            // keep their places in the cycle.
            out.push_back(mode);
        }
        h.Types = std::move(out);
    }
    ReadScalar(j, "Time", h.Time);
    ReadScalar(j, "StarsVersion", h.StarsVersion);
    ReadScalar(j, "Version", h.Version);
}

void ReadLocation(const Json& j, ChallengeLocation& l, const Context& where) {
    if (!j.is_object()) {
        return;
    }
    ReadEnum(j, "Type", l.Type, ChallengeLocation::LocationType::NONE, where);
    if (const Json* ho = JsonUtil::FindObject(j, "HoChallengeLocation")) {
        ReadHoLocation(*ho, l.HoChallengeLocation, where);
    }
    ReadScalar(j, "GameCostValue", l.GameCostValue);
    ReadEnum(j, "GameCostResource", l.GameCostResource, Config::Resources::NONE, where);
    ReadList(j, "PointThresholds", l.PointThresholds,
             [](const Json& e, int32_t& out) { out = JsonUtil::As<int32_t>(e, -1); });
}

void ReadChallenge(const Json& j, Challenge& c) {
    // The id comes first because the context copies it, and the content errors of all nested
    // records name the challenge by it.
    ReadScalar(j, "Id", c.Id);
    const Context where{c.Id};
    ReadScalar(j, "StartTimestamp", c.StartTimestamp);
    ReadScalar(j, "EndTimestamp", c.EndTimestamp);
    ReadScalar(j, "EventId", c.EventId);
    ReadScalar(j, "Character", c.Character);
    ReadScalar(j, "StarImageId", c.StarImageId);
    ReadScalar(j, "AllStarsPanelId", c.AllStarsPanelId);
    ReadScalar(j, "TrophyImageId", c.TrophyImageId);
    ReadList(j, "Locations", c.Locations,
             [&](const Json& e, ChallengeLocation& out) { ReadLocation(e, out, where); });
    ReadList(j, "RewardsGroup", c.RewardsGroup,
             [&](const Json& e, ChallengeRewardsGroup& out) { ReadGroup(e, out, where); });
}

}  // namespace

// The checks run from the general to the particular and the first problem found is the one
// returned. Both the skipped and the fully read rows pass through here, so an id is judged alike
// whether or not its challenge runs.
std::string ChallengeContainer::IdProblem(std::string_view id) {
    if (!engine::NameValidator::IsSafeName(id)) {
        return "its id is not a content id (letters, digits, '_', '.', '-')";
    }
    // The id names the challenge's countdown and its entrance window's preference key.
    if (TimeManager::IsGameTimerId(id)) {
        return "its id is one of the game's own timer ids";
    }
    for (std::string_view reserved : MonetizrItemIds::ReservedPreferenceKeys) {
        if (id == reserved) {
            return "its id is one of the game's own preference keys";
        }
    }
    return {};
}

namespace {

// One row of "Data": its text, and what its first level says of when it runs
// when that can be told without reading the row (integers, a plain string id,
// each key once). Anything else is read whole.
struct RowFacts {
    // This and `id` are views into the text given to ParseRows and must not outlive it.
    std::string_view text;
    bool isObject = false;
    // Counted rather than flagged: a repeated key makes the count 2, Told() turns false, and the
    // full reader decides which value holds.
    int startKeys = 0;
    int endKeys = 0;
    int idKeys = 0;
    bool hasStart = false;
    bool hasEnd = false;
    bool plainId = false;
    // A key written with escapes may be one of the three under another spelling.
    bool escapedKey = false;
    int64_t start = 0;
    int64_t end = 0;
    std::string_view id;

    // False only means that the row is read in full, for example when the start is written as a
    // string; it does not reject the row.
    bool Told() const {
        return startKeys == 1 && endKeys == 1 && idKeys == 1 && hasStart && hasEnd && plainId &&
               !escapedKey;
    }
};

// Moves the scanner past one row and returns false only for broken syntax. A row of another kind,
// such as a number, is passed with isObject still false, so that it costs one content error and
// not the whole file.
bool ScanRow(engine::JsonScanner& scan, RowFacts& row) {
    const size_t from = scan.Position();
    if (scan.Peek() != '{') {
        // The number is how many containers are already open around the value: 1 for a value of
        // the top object, 2 for a row, 3 for a field of a row.
        if (!scan.SkipValue(2)) {
            return false;
        }
        row.text = scan.Text().substr(from, scan.Position() - from);
        return true;
    }
    row.isObject = true;
    scan.Consume('{');
    if (scan.Peek() != '}') {
        do {
            std::string_view key;
            if (!scan.ReadString(key) || !scan.Consume(':')) {
                return false;
            }
            bool read = false;
            row.escapedKey = row.escapedKey || key.find('\\') != std::string_view::npos;
            if (key == "StartTimestamp") {
                ++row.startKeys;
                // When no integer can be read, `read` stays false and SkipValue below takes the
                // same value, which relies on the failed attempt leaving the scanner at its start.
                read = row.hasStart = scan.ReadInteger(row.start);
            } else if (key == "EndTimestamp") {
                ++row.endKeys;
                read = row.hasEnd = scan.ReadInteger(row.end);
            } else if (key == "Id" && scan.Peek() == '"') {
                ++row.idKeys;
                if (!scan.ReadString(row.id)) {
                    return false;
                }
                row.plainId = row.id.find('\\') == std::string_view::npos;
                read = true;
            } else if (key == "Id") {
                // An id that is not a string is counted but leaves plainId false, which sends the
                // row to the full reader.
                ++row.idKeys;
            }
            if (!read && !scan.SkipValue(3)) {
                return false;
            }
        } while (scan.Peek() == ',' && scan.Consume(','));
    }
    if (!scan.Consume('}')) {
        return false;
    }
    row.text = scan.Text().substr(from, scan.Position() - from);
    return true;
}

// The end is exclusive: a challenge from 100 to 200 runs at 100 and at 199 but not at 200, so one
// that starts at 200 follows it without overlap.
bool Runs(int64_t start, int64_t end, int64_t now) {
    return start <= now && now < end;
}

// Parse and ParseRunning: `now` empty reads every challenge.
bool ParseRows(std::string_view text, std::optional<int64_t> now, ChallengeContainer& out,
               int64_t& nextStart, std::string& error) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    nextStart = std::numeric_limits<int64_t>::max();
    // The file from the network is checked whole by the scanner; only the rows
    // that are read go to the full reader.
    engine::JsonScanner scan(text, engine::JsonReader::kMaxDepth);
    auto invalid = [&] {
        error = "not valid JSON: " + scan.error();
        return false;
    };
    if (scan.Peek() != '{') {
        // The value is scanned to the end first, so broken text is reported as invalid JSON and
        // only well-formed text as having the wrong shape.
        if (!scan.SkipValue() || !scan.AtEnd()) {
            return invalid();
        }
        error = "the file is not an object";
        return false;
    }
    scan.Consume('{');
    std::vector<RowFacts> rows;
    // Starts as true, so an object without "Data" reads as a valid file with no challenges.
    bool dataIsList = true;
    if (scan.Peek() != '}') {
        do {
            std::string_view key;
            if (!scan.ReadString(key) || !scan.Consume(':')) {
                return invalid();
            }
            if (key != "Data") {
                if (!scan.SkipValue(1)) {
                    return invalid();
                }
                // In a do-while loop this jumps to the condition, which takes the comma before the
                // next key.
                continue;
            }
            // A repeated "Data" is read as its last one.
            rows.clear();
            dataIsList = scan.Peek() == '[';
            if (!dataIsList) {
                if (!scan.SkipValue(1)) {
                    return invalid();
                }
                continue;
            }
            scan.Consume('[');
            // The loop below expects at least one value, so the empty list is handled here. It
            // also makes a trailing comma an error, because a value must follow each comma.
            if (scan.Peek() == ']') {
                scan.Consume(']');
                continue;
            }
            do {
                RowFacts row;
                if (!ScanRow(scan, row)) {
                    return invalid();
                }
                rows.push_back(row);
            } while (scan.Peek() == ',' && scan.Consume(','));
            if (!scan.Consume(']')) {
                return invalid();
            }
        } while (scan.Peek() == ',' && scan.Consume(','));
    }
    if (!scan.Consume('}') || !scan.AtEnd()) {
        return invalid();
    }
    // Checked after the whole scan, because a later "Data" may replace one that was not a list.
    if (!dataIsList) {
        error = "\"Data\" is not a list";
        return false;
    }
    ChallengeContainer read;
    // Holds the accepted ids, including those of challenges that do not run now. If row 0 is a
    // future "a" and row 1 a running "a", row 1 is left out, just as when every row is read.
    std::set<std::string> seen;
    for (size_t index = 0; index < rows.size(); ++index) {
        const RowFacts& row = rows[index];
        Challenge c;
        std::string why;
        if (!row.isObject) {
            why = "it is not an object";
        } else if (now && row.Told() && !Runs(row.start, row.end, *now)) {
            // Not read: only its id is taken, as the full read would.
            c.Id = std::string(row.id);
            why = ChallengeContainer::IdProblem(c.Id);
            if (why.empty() && !seen.insert(c.Id).second) {
                why = "its id was used by an earlier challenge";
            }
            if (why.empty()) {
                // Only a later start counts; a challenge that is over adds nothing. With now = 150
                // and rows 100-140, 300-400 and 200-250, nextStart goes from the maximum to 300
                // and then to 200.
                if (row.start > *now) {
                    nextStart = std::min(nextStart, row.start);
                }
                continue;
            }
        } else {
            Json j;
            std::string rowError;
            // The row sits inside the top object and the list, so two levels of the depth limit
            // are already used. A failure here rejects the whole file, unlike a bad id, which
            // costs only its own row.
            if (!engine::JsonReader::ParseText(row.text, j, &rowError,
                                               engine::JsonReader::kMaxDepth - 2)) {
                error = "not valid JSON: " + rowError;
                return false;
            }
            ReadChallenge(j, c);
            why = ChallengeContainer::IdProblem(c.Id);
            if (why.empty() && !seen.insert(c.Id).second) {
                why = "its id was used by an earlier challenge";
            }
            // The dates are checked again for rows the scan could not judge. Without `now` this is
            // skipped and each challenge with a good id is kept.
            if (why.empty() && now && !Runs(c.StartTimestamp, c.EndTimestamp, *now)) {
                if (c.StartTimestamp > *now) {
                    nextStart = std::min(nextStart, c.StartTimestamp);
                }
                continue;
            }
        }
        if (why.empty()) {
            read.Data.push_back(std::move(c));
        } else {
            // The index tells which row is meant even when the id cannot: a row that is not an
            // object is logged under the default "New Challenge".
            engine::Log::Error("content error: challenge {} (\"{}\") left out: {}", index, c.Id,
                               why);
        }
    }
    out = std::move(read);
    return true;
}

}  // namespace

bool ChallengeContainer::Parse(std::string_view text, ChallengeContainer& out, std::string& error) {
    // Required by ParseRows but of no use here, since without a time no row is left out for its
    // dates.
    int64_t nextStart = 0;
    return ParseRows(text, std::nullopt, out, nextStart, error);
}

bool ChallengeContainer::ParseRunning(std::string_view text, int64_t now, ChallengeContainer& out,
                                      int64_t& nextStart, std::string& error) {
    return ParseRows(text, now, out, nextStart, error);
}

}  // namespace game
