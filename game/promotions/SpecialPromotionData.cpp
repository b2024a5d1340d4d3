/*
 * Turns the text of the promotions file into checked SpecialPromotionData records. Parse walks the
 * "Promotions" list and passes each row to ReadRecord, which tests types and copies fields, and
 * then to Check, which judges the values. A row that fails either step is logged and skipped while
 * the others still load. The readers share one convention: they return false and put the reason in
 * `why`, so a chain of && stops at the first failure and keeps its message.
 */
#include "game/promotions/SpecialPromotionData.h"

#include "engine/core/Log.h"
#include "engine/io/JsonReader.h"
#include "engine/io/JsonUtil.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace game {
namespace {

using Json = nlohmann::json;

// The current and the default id of a store get the same value, so code that reads either one sees
// the same product.
IAPPacket SamePacket(const std::string& google, const std::string& apple, const std::string& amazon,
                     const std::string& steam) {
    IAPPacket p;
    p.GooglePlayStoreId = p.DefaultGooglePlayStoreId = google;
    p.iOSAppStoreId = p.DefaultiOSAppStoreId = apple;
    p.AmazonAppStoreId = p.DefaultAmazonAppStoreId = amazon;
    p.SteamId = p.DefaultSteamId = steam;
    return p;
}

// A missing key keeps `out` as it is; a key of another type fails the record.
bool Int(const Json& j, const char* key, int32_t& out, std::string& why) {
    if (!j.contains(key)) {
        return true;
    }
    // On a const Json, operator[] with a missing key is undefined behaviour, so the contains test
    // has to come first.
    const Json& v = j[key];
    // The type is tested before get, which would throw on a text or a list. The range is tested in
    // 64 bits, so 3000000000 is refused here instead of being wrapped by the conversion below. A
    // number written as 5.0 is refused too, since it is not stored as an integer.
    if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        v.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        why = std::string("\"") + key + "\" is not a whole number";
        return false;
    }
    out = v.get<int32_t>();
    return true;
}

// Follows the same rule for a missing key as Int. A key that is present but null fails, because
// null is not a string.
bool Text(const Json& j, const char* key, std::string& out, std::string& why) {
    if (!j.contains(key)) {
        return true;
    }
    if (!j[key].is_string()) {
        why = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = j[key].get<std::string>();
    return true;
}

// Numbers do not stand in for truth values: 0 and 1 fail, as does the text "true".
bool Bool(const Json& j, const char* key, bool& out, std::string& why) {
    if (!j.contains(key)) {
        return true;
    }
    if (!j[key].is_boolean()) {
        why = std::string("\"") + key + "\" is not true or false";
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

// An enumeration written as its integer; a value outside [0, last] fails the record.
template <typename E>
bool Enum(const Json& j, const char* key, E& out, int32_t last, std::string& why) {
    // Starting from the current value lets a missing key pass through: Int leaves `value` alone
    // and the cast gives back what was there. The default in `out` must therefore lie within [0,
    // last] itself.
    int32_t value = static_cast<int32_t>(out);
    if (!Int(j, key, value, why)) {
        return false;
    }
    if (value < 0 || value > last) {
        why = std::string("\"") + key + "\" has the unknown value " + std::to_string(value);
        return false;
    }
    out = static_cast<E>(value);
    return true;
}

// The record and each of its price tiers use the same four keys, so both are read through here.
bool StoreIds(const Json& j, std::string& google, std::string& apple, std::string& amazon,
              std::string& steam, std::string& why) {
    return Text(j, "GooglePlayPackageId", google, why) &&
           Text(j, "AppStorePackageId", apple, why) &&
           Text(j, "AmazonStorePackageId", amazon, why) &&
           Text(j, "SteamStorePackageId", steam, why);
}

bool ReadItem(const Json& j, SpecialPromotionItemData& item, std::string& why) {
    if (!j.is_object()) {
        why = "an item is not an object";
        return false;
    }
    // Position 3 is NONE, so an item without a slot can be read here and is refused only later, by
    // Check. The Resource bound is the value of NONE, which covers the whole enumeration only
    // while NONE stays its highest value.
    return Enum(j, "ItemPosition", item.ItemPosition, 3, why) &&
           Enum(j, "Resource", item.Resource, static_cast<int32_t>(Config::Resources::NONE), why) &&
           Enum(j, "Hint", item.Hint, 3, why) && Int(j, "Amount", item.Amount, why) &&
           Bool(j, "InfinityEnergy", item.InfinityEnergy, why) &&
           Int(j, "InfinityEnergyDuration", item.InfinityEnergyDuration, why) &&
           Text(j, "IconName", item.IconName, why);
}

bool ReadRecord(const Json& j, SpecialPromotionData& r, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return false;
    }
    // A row without "DataType" keeps NONE and reads without error; Check then refuses it. Id is
    // read early so that the log can name a record whose later fields fail.
    if (!Enum(j, "DataType", r.DataType, 2, why) || !Text(j, "Id", r.Id, why) ||
        !Int(j, "FrequencyDisplay", r.FrequencyDisplay, why) || !Int(j, "Time", r.Time, why) ||
        !StoreIds(j, r.GooglePlayPackageId, r.AppStorePackageId, r.AmazonStorePackageId,
                  r.SteamStorePackageId, why)) {
        return false;
    }
    if (j.contains("DiscountValue")) {
        // Whole numbers are accepted as well as fractions. The value is a fraction of one: 0.5
        // appears in the window as "50%".
        if (!j["DiscountValue"].is_number() || !std::isfinite(j["DiscountValue"].get<double>())) {
            why = "\"DiscountValue\" is not a number";
            return false;
        }
        r.DiscountValue = j["DiscountValue"].get<float>();
    }
    if (j.contains("Items")) {
        if (!j["Items"].is_array()) {
            why = "\"Items\" is not a list";
            return false;
        }
        for (const Json& row : j["Items"]) {
            // Each row starts from the defaults, such as Amount -1 and slot NONE, so nothing
            // carries over from the row before. One unreadable item fails the whole record; the
            // bundle is never loaded with fewer goods than the file lists.
            SpecialPromotionItemData item;
            if (!ReadItem(row, item, why)) {
                return false;
            }
            r.Items.push_back(std::move(item));
        }
    }
    if (j.contains("PlayerPackages")) {
        if (!j["PlayerPackages"].is_array()) {
            why = "\"PlayerPackages\" is not a list";
            return false;
        }
        for (const Json& row : j["PlayerPackages"]) {
            if (!row.is_object()) {
                why = "a package is not an object";
                return false;
            }
            SpecialPromotionData::Packages p;
            if (!Int(row, "MinResources", p.MinResources, why) ||
                !Int(row, "MaxResources", p.MaxResources, why) ||
                !StoreIds(row, p.GooglePlayPackageId, p.AppStorePackageId, p.AmazonStorePackageId,
                          p.SteamStorePackageId, why)) {
                return false;
            }
            // Tiers keep the order of the file, and that place is the index GetPlayerPacket takes.
            r.PlayerPackages.push_back(std::move(p));
        }
    }
    // This comes after the ids are read because GetPacket returns the stored packet_, which would
    // otherwise still hold its initial ids.
    r.RefreshPacket();
    return true;
}

}  // namespace

// Built anew on each call, unlike the record's stored packet, so a tier needs no refresh after its
// ids change.
IAPPacket SpecialPromotionData::Packages::GetPacket() const {
    return SamePacket(GooglePlayPackageId, AppStorePackageId, AmazonStorePackageId,
                      SteamStorePackageId);
}

// Assigns packet_ in place, so a reference taken earlier from GetPacket shows the new ids as well.
void SpecialPromotionData::RefreshPacket() {
    packet_ = SamePacket(GooglePlayPackageId, AppStorePackageId, AmazonStorePackageId,
                         SteamStorePackageId);
}

// Entry i belongs to PlayerPackages[i]; a record without tiers gives an empty list.
std::vector<IAPPacket> SpecialPromotionData::GetPackets() const {
    std::vector<IAPPacket> out;
    out.reserve(PlayerPackages.size());
    for (const Packages& p : PlayerPackages) {
        out.push_back(p.GetPacket());
    }
    return out;
}

IAPPacket SpecialPromotionData::GetPlayerPacket(size_t index) const {
    return index < PlayerPackages.size() ? PlayerPackages[index].GetPacket() : IAPPacket{};
}

// Tests run from the general to the particular, and the first failure gives the reason. A PLAYER
// record needs only an id and a frequency of 0 or more; the showing time and the items are judged
// for DEFAULT alone.
bool SpecialPromotionsContainer::Check(const SpecialPromotionData& r, std::string& why) {
    if (r.Id.empty()) {
        why = "no id";
        return false;
    }
    if (r.DataType == SpecialPromotionData::Type::NONE) {
        why = "its kind is NONE";
        return false;
    }
    if (r.FrequencyDisplay < 0) {
        why = "\"FrequencyDisplay\" is below 0";
        return false;
    }
    if (r.DataType == SpecialPromotionData::Type::DEFAULT) {
        // The first record is shown for its "Time"; a showing of no length never shows.
        if (r.Time <= 0) {
            why = "\"Time\" is not above 0";
            return false;
        }
        for (const SpecialPromotionItemData& item : r.Items) {
            if (item.ItemPosition == SpecialPromotionItemData::Position::NONE) {
                why = "an item has no slot";
                return false;
            }
            // Infinite energy is measured by its duration, so the resource and amount tests are
            // skipped. An item with the default Amount of -1 and a duration of 7200 passes.
            if (item.InfinityEnergy) {
                if (item.InfinityEnergyDuration <= 0) {
                    why = "an infinite-energy item has no duration above 0";
                    return false;
                }
                continue;
            }
            if (item.Resource == Config::Resources::NONE &&
                item.Hint == HintManager::HintType::NONE) {
                why = "an item grants nothing";
                return false;
            }
            // A row without "Amount" still holds -1 and ends here.
            if (item.Amount <= 0) {
                why = "an item has no amount above 0";
                return false;
            }
        }
    }
    return true;
}

bool SpecialPromotionsContainer::Parse(std::string_view text, SpecialPromotionsContainer& out,
                                       std::string& error) {
    Json j;
    // The depth-limited reader: the file comes from the network.
    if (!engine::JsonReader::ParseObject(text, j, &error)) {
        return false;
    }
    // Records gather in a local container, so `out` keeps its earlier content whenever Parse
    // returns false.
    SpecialPromotionsContainer checked;
    // A file without this key is valid and leaves `out` with an empty list.
    if (j.contains("Promotions")) {
        if (!j["Promotions"].is_array()) {
            error = "\"Promotions\" is not a list";
            return false;
        }
        // Counts skipped rows too, from 0, so the log gives the row's place in the file rather
        // than in the result.
        size_t index = 0;
        for (const Json& row : j["Promotions"]) {
            SpecialPromotionData record;
            std::string why;
            // Check runs only on a record that was read to its end, because && stops when
            // ReadRecord fails.
            if (ReadRecord(row, record, why) && Check(record, why)) {
                checked.Promotions.push_back(std::move(record));
            } else {
                engine::Log::Error("content error: special promotion {} (\"{}\") left out: {}",
                                   index, record.Id, why);
            }
            ++index;
        }
    }
    out = std::move(checked);
    return true;
}

}  // namespace game
