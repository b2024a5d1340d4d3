/*
 * Keeps one score board per location in memory and writes them all to a single file. On waking it
 * registers itself, loads the cast of opponents if none is set, then reads the stored boards.
 * Generate and UpdatePerson change the boards in data, put the changed one back in place order and
 * save at once; a failed write is logged and the boards in memory stand. Lookups scan by location
 * id, then by person name. A board holds names, scores and places, while pictures are found
 * through the cast by name.
 */
#include "game/leaderboard/LeaderboardManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/io/DataFolder.h"
#include "engine/io/IoSystem.h"
#include "engine/io/RecordJson.h"
#include "engine/io/Resources.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/content/ResourceLoader.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/save/SaveFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// ReadFile and Save both pass this mark, so they have to go on using the same one.
const engine::RecordFile::Magic kMagic = engine::RecordFile::MakeMagic("LHLB");

// FromJson reads the same keys, so a rename has to be made in both. Boards and entries go out in
// their order in memory, and a later load restores it.
Json ToJson(const std::vector<std::pair<std::string, std::vector<PersonInfoData>>>& boards) {
    Json list = Json::array();
    for (const auto& [id, persons] : boards) {
        Json entries = Json::array();
        for (const PersonInfoData& p : persons) {
            entries.push_back({{"Name", p.Name}, {"Score", p.Score}, {"Place", p.Place}});
        }
        list.push_back({{"LocationId", id}, {"Persons", std::move(entries)}});
    }
    return Json{{"data", std::move(list)}};
}

// The boards of the file; false when its shape is not the container's.
bool FromJson(const nlohmann::json& j, LeaderboardDataContainer& out) {
    // The contains test has to come before the lookup, because operator[] on a const json object
    // must not be given a missing key.
    if (!j.is_object() || !j.contains("data") || !j["data"].is_array()) {
        return false;
    }
    for (const auto& board : j["data"]) {
        // value() returns the null default for a missing key, so an absent field and one of the
        // wrong type fail the same test. It throws on anything but an object, hence is_object
        // first.
        if (!board.is_object() || !board.value("LocationId", nlohmann::json()).is_string() ||
            !board.value("Persons", nlohmann::json()).is_array()) {
            return false;
        }
        LeaderboardData d;
        d.LocationId = board["LocationId"].get<std::string>();
        for (const auto& p : board["Persons"]) {
            // One bad entry rejects the whole file. By then out may hold the boards before it, so
            // the caller has to drop it on false.
            if (!p.is_object() || !p.value("Name", nlohmann::json()).is_string() ||
                !p.value("Score", nlohmann::json()).is_number_integer() ||
                !p.value("Place", nlohmann::json()).is_number_integer()) {
                return false;
            }
            d.Persons.push_back(PersonInfoData{p["Name"].get<std::string>(),
                                               p["Score"].get<int32_t>(),
                                               p["Place"].get<int32_t>()});
        }
        out.data.push_back(std::move(d));
    }
    return true;
}

engine::ReadResult ReadBuiltIn(std::string_view path) {
    if (engine::IoSystem* io = engine::IoSystem::Current()) {
        return io->resources().LoadText(path);
    }
    return engine::Resources().LoadText(path);
}

}  // namespace

void LeaderboardManager::Awake() {
    if (GameManager::Register(GameManager::LeaderboardManager, this)) {
        Init();
    }
}

// With no IoSystem the folder stays empty and the result is the bare file name, relative to the
// working directory.
std::filesystem::path LeaderboardManager::FilePath() const {
    std::filesystem::path folder;
    if (engine::IoSystem* io = engine::IoSystem::Current()) {
        folder = io->data().Root();
    }
    return folder / SaveLeaderboardFileName;
}

void LeaderboardManager::Init() {
    // LoadCast's result is not checked here: stored boards can be read without a cast, which is
    // needed for new boards and for pictures.
    if (personData.empty()) {
        LoadCast();
    }
    ReadFile();
}

bool LeaderboardManager::LoadCast() {
    engine::ReadResult read = ReadBuiltIn(CAST_PATH);
    if (!read) {
        engine::Log::Error("content: the leaderboard cast {} cannot be read: {}", CAST_PATH,
                           read.error);
        return false;
    }
    // With exceptions turned off a parse error gives a discarded value, which is no object, so bad
    // text ends at the empty-cast error below.
    const nlohmann::json j = nlohmann::json::parse(read.Text(), nullptr, false);
    std::vector<PersonData> cast;
    std::vector<float> shares;
    if (j.is_object() && j.value("persons", nlohmann::json()).is_array() &&
        j.value("scorePercent", nlohmann::json()).is_array()) {
        for (const auto& p : j["persons"]) {
            if (p.is_object() && p.value("Name", nlohmann::json()).is_string()) {
                // An entry without Image gets an empty name, which GetPersonImage answers with
                // null.
                cast.push_back(PersonData{p["Name"].get<std::string>(), p.value("Image", "")});
            }
        }
        for (const auto& s : j["scorePercent"]) {
            if (s.is_number()) {
                shares.push_back(s.get<float>());
            }
        }
    }
    if (cast.empty()) {
        engine::Log::Error("content: the leaderboard cast {} holds no opponents", CAST_PATH);
        return false;
    }
    // Too few shares are logged but the lists are still stored: pictures can then be looked up,
    // while Generate refuses on the same count. Five opponents need five shares with the player
    // included, since the player takes one of the five slots.
    if (shares.size() < cast.size()) {
        engine::Log::Error("content: the leaderboard has {} opponents and only {} score shares",
                           cast.size(), shares.size());
    }
    personData = std::move(cast);
    scorePercent = std::move(shares);
    return scorePercent.size() >= personData.size();
}

void LeaderboardManager::ReadFile() {
    // Cleared first, so a missing or damaged file leaves no boards rather than those of an earlier
    // read.
    data.clear();
    const std::filesystem::path path = FilePath();
    engine::RecordJson::ReadResult read = engine::RecordJson::Read(path, kMagic);
    if (read.status == engine::RecordFile::Status::Missing) {
        return;
    }
    LeaderboardDataContainer container;
    if (read.Ok() && FromJson(read.value, container)) {
        for (LeaderboardData& d : container.data) {
            // For a repeated location id the first board wins. Entries keep their stored places
            // and are not sorted again here.
            if (Find(d.LocationId) == nullptr) {
                data.emplace_back(d.LocationId, std::move(d.Persons));
            }
        }
        return;
    }
    // A damaged file is kept for a look and play goes on without the old boards;
    // the next save writes a fresh one beside it.
    const std::string why = read.Ok() ? std::string("not a leaderboard record") : read.message;
    // An unreadable file stays where it is; the other failures go on to MoveAside.
    if (read.status == engine::RecordFile::Status::Unreadable) {
        engine::Log::Error("leaderboards {} cannot be read ({}); playing without them",
                           path.string(), why);
        return;
    }
    const std::filesystem::path aside = SaveFile::MoveAside(path, Common::Clock());
    engine::Log::Error("leaderboards {} are damaged ({}); kept as {}; starting without them",
                       path.string(), why, aside.empty() ? path.string() : aside.string());
}

// The pointer leads into data, so adding a board or reading the file again can invalidate it. The
// same holds for GetPersons.
std::vector<PersonInfoData>* LeaderboardManager::Find(const std::string& locationId) {
    for (auto& [id, persons] : data) {
        if (id == locationId) {
            return &persons;
        }
    }
    return nullptr;
}

bool LeaderboardManager::Exist(const std::string& locationId) const {
    return GetPersons(locationId) != nullptr;
}

const std::vector<PersonInfoData>* LeaderboardManager::GetPersons(
    const std::string& locationId) const {
    for (const auto& [id, persons] : data) {
        if (id == locationId) {
            return &persons;
        }
    }
    return nullptr;
}

std::optional<PersonInfoData> LeaderboardManager::GetPerson(const std::string& locationId,
                                                            const std::string& personName) const {
    if (const std::vector<PersonInfoData>* persons = GetPersons(locationId)) {
        for (const PersonInfoData& p : *persons) {
            if (p.Name == personName) {
                return p;
            }
        }
    }
    return std::nullopt;
}

int32_t LeaderboardManager::RoundScore(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

// Equal scores keep their previous order and still get different places: 300, 200, 200 become 1,
// 2, 3. A player who draws level with the opponent just above therefore stays below.
void LeaderboardManager::SortAndNumber(std::vector<PersonInfoData>& persons) {
    std::stable_sort(persons.begin(), persons.end(),
                     [](const PersonInfoData& a, const PersonInfoData& b) {
                         return a.Score > b.Score;
                     });
    for (size_t i = 0; i < persons.size(); ++i) {
        persons[i].Place = static_cast<int32_t>(i) + 1;
    }
}

// Draws opponents at random into the slots, then gives the last slot to the player. With cast A,
// B, C, shares 1.0, 0.75, 0.5 and a best score of 1000, the slots get 1000, 750 and 500; the
// player then overwrites the third, so one opponent is left out. An existing board is left as it
// is.
void LeaderboardManager::Generate(const std::string& locationId, int32_t maxAvailableScore,
                                  const std::string& personName) {
    if (Exist(locationId)) {
        return;
    }
    const size_t n = personData.size();
    // Also guards the n - 1 index below, which would wrap round for an empty cast.
    if (n == 0 || scorePercent.size() < n) {
        engine::Log::Error("content: no leaderboard for \"{}\": {} opponents, {} score shares",
                           locationId, n, scorePercent.size());
        return;
    }
    std::vector<PersonInfoData> persons(n);
    std::vector<const PersonData*> candidates;
    for (const PersonData& p : personData) {
        if (p.Name != personName) {
            candidates.push_back(&p);
        }
    }
    engine::Random& random = engine::Random::Global();
    // Taken before the loop, as candidates shrinks with each pick. It cannot exceed n, so i stays
    // within persons.
    const size_t draws = candidates.size();
    for (size_t i = 0; i < draws; ++i) {
        const int pick = random.Range(0, static_cast<int>(candidates.size()));
        const PersonData* chosen = candidates[static_cast<size_t>(pick)];
        // Shares follow the order of drawing, not the person: the first one drawn gets
        // scorePercent[0]. Erasing the pick keeps an entry from being drawn twice.
        persons[i].Name = chosen->Name;
        persons[i].Score = RoundScore(static_cast<double>(scorePercent[i]) * maxAvailableScore);
        candidates.erase(candidates.begin() + pick);
    }
    PersonInfoData& player = persons[n - 1];
    player.Name = personName;
    player.Score = RoundScore(static_cast<double>(scorePercent[n - 1]) * maxAvailableScore);
    SortAndNumber(persons);
    // When an opponent leads, the location's extra score goes to that leader: 1000 with an extra
    // of 50 becomes 1050. An unknown location adds 0. The second sort keeps places right even if
    // the extra is negative.
    if (persons.front().Name != personName) {
        int32_t extra = 0;
        if (const ContentManager* content = GameManager::ContentManager.Get()) {
            if (const Location* location =
                    content->GetLocation(GameManager::MapId, GameManager::SectorId, locationId)) {
                extra = location->hoLocation.extraLeaderboardScore;
            }
        } else {
            GameManager::LogEmptySlot("ContentManager", "GetLocation");
        }
        persons.front().Score += extra;
        SortAndNumber(persons);
    }
    data.emplace_back(locationId, std::move(persons));
    Save();
}

void LeaderboardManager::UpdatePerson(const std::string& locationId,
                                      const std::string& personName, int32_t score) {
    std::vector<PersonInfoData>* persons = Find(locationId);
    if (persons == nullptr) {
        return;
    }
    auto it = std::find_if(persons->begin(), persons->end(),
                           [&](const PersonInfoData& p) { return p.Name == personName; });
    if (it == persons->end()) {
        return;
    }
    // The new score replaces the old one even when it is lower. Sorting moves the entries, so the
    // iterator may point at someone else afterwards.
    it->Score = score;
    SortAndNumber(*persons);
    Save();
}

engine::SpritePtr LeaderboardManager::GetPersonImage(const std::string& personName) const {
    auto it = std::find_if(personData.begin(), personData.end(),
                           [&](const PersonData& p) { return p.Name == personName; });
    if (it == personData.end() || it->Image.empty()) {
        return nullptr;
    }
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
        return nullptr;
    }
    return assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, it->Image);
}

void LeaderboardManager::Save() const {
    const std::filesystem::path path = FilePath();
    engine::IoResult written =
        engine::RecordJson::Write(path, kMagic, FORMAT_VERSION, nlohmann::json(ToJson(data)));
    if (!written) {
        engine::Log::Error("leaderboards {} not written: {}", path.string(), written.error);
    }
}

}  // namespace game
