#include "game/progression/challenges/ChallengeRecords.h"

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/NameValidator.h"
#include "game/core/TimeManager.h"
#include "game/monetizr/MonetizrItemIds.h"

#include <set>

namespace game {
namespace {

using Json = nlohmann::json;
using engine::JsonUtil;

// Where a number outside the enumeration was read: the challenge's id and the field.
struct Context {
    std::string challengeId;
};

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
            const int32_t n = JsonUtil::As<int32_t>(t, -1);
            if (n < 0 || n > static_cast<int32_t>(HoType::Type::NONE)) {
                engine::Log::Error(
                    "content error: challenge \"{}\": search mode {} of \"{}\" names "
                    "nothing; NONE stands for it",
                    where.challengeId, n, h.Id);
            } else {
                mode = static_cast<HoType::Type>(n);
            }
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

bool ChallengeContainer::Parse(std::string_view text, ChallengeContainer& out, std::string& error) {
    Json j;
    // The depth-limited reader: the file comes from the network.
    if (!engine::JsonReader::ParseObject(text, j, &error)) {
        return false;
    }
    ChallengeContainer read;
    if (const Json* data = JsonUtil::Find(j, "Data")) {
        if (!data->is_array()) {
            error = "\"Data\" is not a list";
            return false;
        }
        std::set<std::string> seen;
        size_t index = 0;
        for (const Json& row : *data) {
            Challenge c;
            std::string why;
            if (!row.is_object()) {
                why = "it is not an object";
            } else {
                ReadChallenge(row, c);
                why = IdProblem(c.Id);
                if (why.empty() && !seen.insert(c.Id).second) {
                    why = "its id was used by an earlier challenge";
                }
            }
            if (why.empty()) {
                read.Data.push_back(std::move(c));
            } else {
                engine::Log::Error("content error: challenge {} (\"{}\") left out: {}", index, c.Id,
                                   why);
            }
            ++index;
        }
    }
    out = std::move(read);
    return true;
}

}  // namespace game
