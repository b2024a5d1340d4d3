/*
 * Downloads the story catalogue once per run and joins it with the player's saved records to tell
 * which parts are unlocked, bought and read. Init starts Load, which fills _database; until then,
 * or after a failed load, the catalogue queries give empty results. PayAndBuy takes the price and
 * adds a record, OpenForReading marks that record as read and sets the current part for the book
 * window, and CollectRewardForReading pays a reward whose mark is kept in the preferences, apart
 * from the save.
 */
#include "game/progression/library/LibraryManager.h"

#include "engine/core/Log.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "game/content/AssetBundleManager.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/ShopItem.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace game {
namespace {

// Sorts its own copy, so the catalogue keeps the file's order. The sort is stable: entries with an
// equal Order stay as the file lists them.
template <typename T>
std::vector<T> ByOrder(std::vector<T> list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const T& a, const T& b) { return a.Order < b.Order; });
    return list;
}

}  // namespace

std::string LibraryManager::LIBRARY_DATA_URL() {
    return Config::ContentBaseUrl() + "/lanternhall/Library.json";
}

void LibraryManager::Awake() {
    GameManager::Register(GameManager::LibraryManager, this);
}

void LibraryManager::Init() {
    if (_initStarted) {
        return;
    }
    // Set before the routine starts and not cleared on failure, so a second call neither doubles a
    // running download nor repeats a failed one.
    _initStarted = true;
    StartRoutine(Load());
}

engine::Routine LibraryManager::Load() {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io == nullptr) {
        engine::Log::Warn("library: no network, no library this run");
        co_return;
    }
    // The shared pointer lives in the routine across the wait, so the status and body can still be
    // read afterwards.
    std::shared_ptr<engine::HttpRequest> request = io->http().Get(LIBRARY_DATA_URL());
    co_await request;
    if (!request->Ok()) {
        // No retry: the library waits for the next start of the app.
        engine::Log::Info("library: \"{}\" {}, no library this run", request->Url(),
                          engine::HttpErrorName(request->Error()));
        co_return;
    }
    // Parsed into a local first: a file that fails halfway never becomes visible through
    // _database.
    LibrarySerializable file;
    std::string error;
    if (!LibrarySerializable::Parse(request->BodyText(), file, error)) {
        engine::Log::Warn("library: not a library file ({}), no library this run", error);
        co_return;
    }
    engine::Log::Info("library: {} persons, opened by \"{}\"", file.Persons.size(),
                      file.UnlockRequirements.SectorId);
    // Comes after the log line, because the move empties the local that the line reads.
    _database = std::move(file);
}

// Before the catalogue is loaded this gives default requirements, which a caller cannot tell from
// real ones by the result alone.
LibraryUnlockRequirements LibraryManager::GetUnlockRequirements() const {
    return _database ? _database->UnlockRequirements : LibraryUnlockRequirements{};
}

std::vector<std::string> LibraryManager::GetPersons() const {
    std::vector<std::string> out;
    if (_database) {
        for (const LibraryPerson& p : _database->Persons) {
            out.push_back(p.Id);
        }
    }
    return out;
}

std::vector<LibraryPerson> LibraryManager::GetPersonsData() const {
    return _database ? _database->Persons : std::vector<LibraryPerson>{};
}

// The pointer leads into the loaded catalogue and is valid only as long as that catalogue stays in
// place.
const LibraryPerson* LibraryManager::FindPerson(const std::string& personId) const {
    if (!_database) {
        return nullptr;
    }
    for (const LibraryPerson& p : _database->Persons) {
        if (p.Id == personId) {
            return &p;
        }
    }
    return nullptr;
}

std::vector<LibraryChapter> LibraryManager::GetChapters(const std::string& personId) const {
    const LibraryPerson* person = FindPerson(personId);
    return person != nullptr ? ByOrder(person->Chapters) : std::vector<LibraryChapter>{};
}

std::vector<LibraryPart> LibraryManager::GetParts(const LibraryChapter& chapter) {
    return ByOrder(chapter.Parts);
}

// A matching chapter without the part does not end the search, so chapters that share an id are
// all looked through.
const LibraryPart* LibraryManager::FindPart(const std::string& personId,
                                            const std::string& chapterId,
                                            const std::string& partId) const {
    const LibraryPerson* person = FindPerson(personId);
    if (person == nullptr) {
        return nullptr;
    }
    for (const LibraryChapter& c : person->Chapters) {
        if (c.Id != chapterId) {
            continue;
        }
        for (const LibraryPart& p : c.Parts) {
            if (p.Id == partId) {
                return &p;
            }
        }
    }
    return nullptr;
}

// Without a player the answer is 0, which leaves parts with a positive UnlockValue locked.
int32_t LibraryManager::Held(Config::Resources resource) {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetResource");
        return 0;
    }
    return player->GetResource(resource);
}

bool LibraryManager::IsUnlocked(const std::string& personId, const std::string& chapterId,
                                const std::string& partId) const {
    const LibraryPart* part = FindPart(personId, chapterId, partId);
    // A threshold on the balance, not a payment: with an UnlockValue of 5, holding 5 opens the
    // part and holding 4 does not. It is worked out afresh on each call and not saved, so it
    // follows the balance down as well as up.
    return part != nullptr && Held(part->UnlockResource) >= part->UnlockValue;
}

const LibraryPartSaveData* LibraryManager::GetLibraryPartSaveData(const std::string& personId,
                                                                  const std::string& chapterId,
                                                                  const std::string& partId) const {
    // FindRecord only searches, so casting const away changes nothing, and the result is handed
    // out as const again.
    return const_cast<LibraryManager*>(this)->FindRecord(personId, chapterId, partId);
}

// The pointer leads into the saved vectors. Don't keep it across BuyStoryPart, which may grow
// them, or LoadData, which replaces them.
LibraryPartSaveData* LibraryManager::FindRecord(const std::string& personId,
                                                const std::string& chapterId,
                                                const std::string& partId) {
    for (LibraryPersonSaveData& person : _saveData.Data) {
        if (person.PersonId != personId) {
            continue;
        }
        for (LibraryPartSaveData& part : person.Data) {
            if (part.ChapterId == chapterId && part.PartId == partId) {
                return &part;
            }
        }
    }
    return nullptr;
}

bool LibraryManager::IsBought(const std::string& personId, const std::string& chapterId,
                              const std::string& partId) const {
    const LibraryPartSaveData* record = GetLibraryPartSaveData(personId, chapterId, partId);
    return record != nullptr && record->IsBought;
}

// Only notes the purchase: taking the price and saving are up to the caller, as PayAndBuy does
// around this call.
void LibraryManager::BuyStoryPart(const std::string& personId, const std::string& chapterId,
                                  const std::string& partId) {
    auto person =
        std::find_if(_saveData.Data.begin(), _saveData.Data.end(),
                     [&](const LibraryPersonSaveData& p) { return p.PersonId == personId; });
    if (person == _saveData.Data.end()) {
        LibraryPersonSaveData record;
        record.PersonId = personId;
        _saveData.Data.push_back(std::move(record));
        // Adding the record may have moved the whole vector, so the iterator is taken again from
        // its end.
        person = std::prev(_saveData.Data.end());
    }
    if (FindRecord(personId, chapterId, partId) == nullptr) {
        LibraryPartSaveData part;
        part.ChapterId = chapterId;
        part.PartId = partId;
        part.IsBought = true;
        part.IsRead = false;
        person->Data.push_back(std::move(part));
    }
    // Sent once the record is in place, so listeners that ask IsBought see the new state. They are
    // also sent when a record already existed, and in PayAndBuy they come before the save.
    OnRefreshSaveData.Dispatch(personId, chapterId, partId);
    OnBuyAnyStory.Dispatch();
}

// True only when the mark changes, which tells OpenForReading whether there is something to save.
// A part without a record is left alone.
bool LibraryManager::ReadStoryPart(const std::string& personId, const std::string& chapterId,
                                   const std::string& partId) {
    LibraryPartSaveData* record = FindRecord(personId, chapterId, partId);
    if (record == nullptr || record->IsRead) {
        return false;
    }
    record->IsRead = true;
    return true;
}

// Asks whether a part is unlocked and not yet bought; whether the player can afford its price
// plays no role.
bool LibraryManager::CheckIfPersonHasAnyStoryToBuy(const std::string& personId) const {
    for (const LibraryChapter& chapter : GetChapters(personId)) {
        for (const LibraryPart& part : GetParts(chapter)) {
            if (IsUnlocked(personId, chapter.Id, part.Id) &&
                !IsBought(personId, chapter.Id, part.Id)) {
                return true;
            }
        }
    }
    return false;
}

bool LibraryManager::CheckIfLibraryHasAnyStoryToBuy() const {
    const std::vector<std::string> persons = GetPersons();
    return std::any_of(persons.begin(), persons.end(),
                       [this](const std::string& id) { return CheckIfPersonHasAnyStoryToBuy(id); });
}

// Flattens the ordered chapters into one row of parts and adds the matching chapter id for each.
// Chapter A with two parts and B with one give the ids A, A, B. The ids are appended, so the
// vector must come in empty for its indexes to match the parts.
std::vector<LibraryPart> LibraryManager::RowParts(const std::string& personId,
                                                  std::vector<std::string>& chapterIds) const {
    std::vector<LibraryPart> out;
    for (const LibraryChapter& chapter : GetChapters(personId)) {
        for (LibraryPart& part : GetParts(chapter)) {
            chapterIds.push_back(chapter.Id);
            out.push_back(std::move(part));
        }
    }
    return out;
}

// Picks the part to show first, in three steps: the first that is unlocked but not bought, else
// the first locked one, else the last. Bought, locked, buyable gives 2; bought, locked, locked
// gives 1; three parts all unlocked and bought give 2.
int32_t LibraryManager::GetIndexOfFirstNotBoughtPart(const std::string& personId) const {
    std::vector<std::string> chapters;
    const std::vector<LibraryPart> parts = RowParts(personId, chapters);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (IsUnlocked(personId, chapters[i], parts[i].Id) &&
            !IsBought(personId, chapters[i], parts[i].Id)) {
            return static_cast<int32_t>(i);
        }
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!IsUnlocked(personId, chapters[i], parts[i].Id)) {
            return static_cast<int32_t>(i);
        }
    }
    // A person with no parts, or an unknown one, gives -1, so check the result before using it as
    // an index.
    return static_cast<int32_t>(parts.size()) - 1;
}

// Finds the part last set by OpenForReading in the same flattened row that RowParts builds. 0
// stands both for the first part and for nothing current or no match.
int32_t LibraryManager::GetIndexOfLastReadPart() const {
    if (CurrentPersonId.empty() || !CurrentChapter || !CurrentPart) {
        return 0;
    }
    std::vector<std::string> chapters;
    const std::vector<LibraryPart> parts = RowParts(CurrentPersonId, chapters);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (chapters[i] == CurrentChapter->Id && parts[i].Id == CurrentPart->Id) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

std::string LibraryManager::JoinedId(const std::string& personId, const std::string& chapterId,
                                     const std::string& partId) {
    return personId + "_" + chapterId + "_" + partId;
}

// Expects a part that is unlocked and not yet bought, since only the balance is tested here. True
// means the part was paid for and recorded.
bool LibraryManager::PayAndBuy(const std::string& personId, const LibraryChapter& chapter,
                               const LibraryPart& part) {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
        return false;
    }
    const int32_t held = player->GetResource(part.BuyResource);
    if (held >= part.BuyValue) {
        // Payment and record both come before SaveData, so one save holds the two together.
        player->AddResource(part.BuyResource, -part.BuyValue, {}, true, false, true);
        BuyStoryPart(personId, chapter.Id, part.Id);
        player->SaveData();
        const std::string id = JoinedId(personId, chapter.Id, part.Id);
        if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
            analytics->ReportBuyLibraryStoryPart(id);
        } else {
            GameManager::LogEmptySlot("AnalyticsManager", "ReportBuyLibraryStoryPart");
        }
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->ReportBuyLibraryStoryPart(id);
        } else {
            GameManager::LogEmptySlot("OrvoManager", "ReportBuyLibraryStoryPart");
        }
        return true;
    }
    // Only a shortage of the special currency leads to the shop: a price of 100 with 30 held asks
    // for 70. For other resources the call just returns false.
    if (part.BuyResource == Config::Resources::SPECIAL_CURRENCY) {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->ShowMainShopWindow(static_cast<int32_t>(ShopItem::Category::SPECIAL_CURRENCY),
                                   part.BuyValue - held);
        } else {
            GameManager::LogEmptySlot("UIController", "ShowMainShopWindow");
        }
    }
    return false;
}

void LibraryManager::OpenForReading(const std::string& personId, const LibraryChapter& chapter,
                                    const LibraryPart& part) {
    // Saves only on the first reading; opening the part again changes no record.
    if (ReadStoryPart(personId, chapter.Id, part.Id)) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            player->SaveData();
        } else {
            GameManager::LogEmptySlot("PlayerManager", "SaveData");
        }
    }
    // Set before the window is opened below, so the current part is already known when the book
    // shows.
    CurrentPersonId = personId;
    CurrentChapter = chapter;
    CurrentPart = part;
    const std::string id = JoinedId(personId, chapter.Id, part.Id);
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportReadLibraryStoryPart(id);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportReadLibraryStoryPart");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportReadLibraryStoryPart(id);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportReadLibraryStoryPart");
    }
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowLibraryBookWindow();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowLibraryBookWindow");
    }
}

// The key leaves out the person, so a chapter and part id together must be unique across all
// persons, or their rewards would share one mark.
std::string LibraryManager::CollectId(const std::string& chapterId, const std::string& partId) {
    return chapterId + "_" + partId + std::string(COLLECT_SUFFIX);
}

bool LibraryManager::IsRewardCollected(const std::string& chapterId, const std::string& partId) {
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr && io->prefs().HasKey(CollectId(chapterId, partId));
}

// Pays the reward for a part once and returns true only when this call paid it; readingMode
// affects nothing but the source named in the reports.
bool LibraryManager::CollectRewardForReading(const LibraryChapter& chapter, const LibraryPart& part,
                                             bool readingMode) {
    if (IsRewardCollected(chapter.Id, part.Id)) {
        return false;
    }
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
        return false;
    }
    player->AddResource(part.RewardResource(), part.RewardAmount(), {}, true, true, false);
    if (engine::IoSystem* io = engine::IoSystem::Current()) {
        // The key's presence is the mark, as IsRewardCollected tests only HasKey; the stored 0 has
        // no meaning.
        io->prefs().SetInt(CollectId(chapter.Id, part.Id), 0);
        // A failed write is only logged: the reward is already paid and the call still returns
        // true.
        if (engine::IoResult saved = io->prefs().Save(); !saved) {
            engine::Log::Warn("library: the reward mark was not written: {}", saved.error);
        }
    }
    const std::string source = readingMode ? "reading_mode" : "book";
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportCollectRewardForReading(source);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportCollectRewardForReading");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportCollectRewardForReading(source);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportCollectRewardForReading");
    }
    return true;
}

std::optional<std::string> LibraryManager::GetStoryText(const std::string& chapterId,
                                                        const std::string& partId) {
    const AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    if (bundles == nullptr) {
        GameManager::LogEmptySlot("AssetBundleManager", "GetLibraryText");
        return std::nullopt;
    }
    SystemLanguage language = SystemLanguage::English;
    if (const LanguageManager* languages = GameManager::LanguageManager.Get()) {
        language = languages->CurrentLanguage();
    }
    const std::string stem = chapterId + "_" + partId + "_";
    // For chapter c1 and part p2 the name is "c1_p2_" followed by the language's name. A text
    // missing in the current language falls back to the English one, which is also the language
    // used when there is no language manager.
    if (auto text = bundles->GetLibraryText(stem + std::string(SystemLanguageName(language)))) {
        return text;
    }
    return bundles->GetLibraryText(stem + std::string(SystemLanguageName(SystemLanguage::English)));
}

void LibraryManager::ReportReadingTime(int32_t seconds) {
    // Zero or negative times are dropped, so both services receive only positive seconds.
    if (seconds <= 0) {
        return;
    }
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportReadingTimeLibraryStory(seconds);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportReadingTimeLibraryStory");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportReadingTimeLibraryStory(seconds);
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportReadingTimeLibraryStory");
    }
}

// Afterwards GetIndexOfLastReadPart falls back to 0 until another part is opened.
void LibraryManager::ClearCurrentPart() {
    CurrentPersonId.clear();
    CurrentChapter.reset();
    CurrentPart.reset();
}

// Replaces all records at once; a save without library data clears them, so nothing of an earlier
// state remains.
void LibraryManager::LoadData(std::optional<LibrarySaveData> data) {
    _saveData = data ? std::move(*data) : LibrarySaveData{};
}

}  // namespace game
