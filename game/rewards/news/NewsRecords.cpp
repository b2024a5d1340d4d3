/*
 * Turns the news file's JSON into records and answers which message and which reward of an item
 * can be used. Parse walks the rows through the small readers, which keep a field's default when
 * its key is absent, so an incomplete row still yields an item. Only text that is not a JSON
 * object, or a "News" value that is not a list, fails the whole file.
 */
#include "game/rewards/news/NewsRecords.h"

#include "engine/io/JsonReader.h"
#include "engine/io/JsonUtil.h"

namespace game {
namespace {

using Json = nlohmann::json;
using engine::JsonUtil;

template <typename T>
void ReadScalar(const Json& j, std::string_view key, T& field) {
    // The field's present value is passed as the fallback, so the defaults live in the record
    // types alone.
    field = JsonUtil::Get<T>(j, key, field);
}

// A missing list leaves the field untouched. An entry that is not an object still adds a default
// item, so positions match the file.
template <typename T, typename ReadOne>
void ReadList(const Json& j, std::string_view key, std::vector<T>& field, ReadOne readOne) {
    const Json* list = JsonUtil::FindArray(j, key);
    if (list == nullptr) {
        return;
    }
    field.clear();
    for (const Json& e : *list) {
        T item{};
        if (e.is_object()) {
            readOne(e, item);
        }
        field.push_back(std::move(item));
    }
}

void ReadMessage(const Json& j, NewsMessage& m) {
    ReadScalar(j, "Language", m.Language);
    ReadScalar(j, "Title", m.Title);
    ReadScalar(j, "Message", m.Message);
}

void ReadReward(const Json& j, NewsReward& r) {
    ReadScalar(j, "Resource", r.Resource);
    ReadScalar(j, "Value", r.Value);
}

void ReadItem(const Json& j, NewsData& d) {
    ReadList(j, "Messages", d.Messages, ReadMessage);
    ReadScalar(j, "ImageName", d.ImageName);
    ReadScalar(j, "New", d.New);
    ReadList(j, "Rewards", d.Rewards, ReadReward);
    ReadScalar(j, "Order", d.Order);
}

}  // namespace

std::optional<Config::Resources> NewsReward::Granted() const {
    // NONE is the exclusive upper bound, and the range check must come before the cast below. A
    // row left at its defaults (NONE, -1) grants nothing.
    if (Resource < 0 || Resource >= static_cast<int32_t>(Config::Resources::NONE) || Value <= 0) {
        return std::nullopt;
    }
    return static_cast<Config::Resources>(Resource);
}

// The pointer refers into Messages, so it is valid only while the item lives unchanged. With
// duplicate languages the first entry wins.
const NewsMessage* NewsData::MessageFor(SystemLanguage language) const {
    for (const NewsMessage& m : Messages) {
        if (m.Language == static_cast<int32_t>(language)) {
            return &m;
        }
    }
    for (const NewsMessage& m : Messages) {
        if (m.Language == static_cast<int32_t>(SystemLanguage::English)) {
            return &m;
        }
    }
    return nullptr;
}

bool NewsDataContainer::Parse(std::string_view text, NewsDataContainer& out, std::string& error) {
    Json j;
    // The depth-limited reader: the file comes from the network. The mark is
    // dropped only when it is there, so a file saved without one still reads.
    if (!engine::JsonReader::ParseObject(text, j, &error)) {
        return false;
    }
    // Rows are gathered in a local container and moved out at the end, so a failure leaves `out`
    // unchanged.
    NewsDataContainer read;
    // A file without "News" succeeds with an empty list.
    if (const Json* news = JsonUtil::Find(j, "News")) {
        if (!news->is_array()) {
            error = "\"News\" is not a list";
            return false;
        }
        for (const Json& row : *news) {
            NewsData item;
            if (row.is_object()) {
                ReadItem(row, item);
            }
            read.News.push_back(std::move(item));
        }
    }
    out = std::move(read);
    return true;
}

}  // namespace game
