#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/progression/library/LibraryRecords.h"
#include "game/save/records/ProgressionRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The story library: the catalogue downloaded once a run, the player's bought
// and read parts, and the part read last (so the library window can return to
// it after the book window).
class LibraryManager final : public engine::Component {
public:
    static constexpr std::string_view IMAGES_SPRITE_ATLAS_NAME = "images";
    static constexpr std::string_view COLLECT_SUFFIX = "_collect";
    // "lanternhall/Library.json" under the content server's address.
    static std::string LIBRARY_DATA_URL();

    // (personId, chapterId, partId): a part's saved state changed.
    engine::Signal<const std::string&, const std::string&, const std::string&> OnRefreshSaveData;
    // A part was bought.
    engine::Signal<> OnBuyAnyStory;

    // Starts the download; once per run, from GameManager.Init.
    void Init();
    // The catalogue is loaded; every user tests this first.
    bool Inited() const { return _database.has_value(); }

    LibraryUnlockRequirements GetUnlockRequirements() const;
    std::vector<std::string> GetPersons() const;
    std::vector<LibraryPerson> GetPersonsData() const;
    // By Order, stable.
    std::vector<LibraryChapter> GetChapters(const std::string& personId) const;
    static std::vector<LibraryPart> GetParts(const LibraryChapter& chapter);

    bool IsUnlocked(const std::string& personId, const std::string& chapterId,
                    const std::string& partId) const;
    const LibraryPartSaveData* GetLibraryPartSaveData(const std::string& personId,
                                                      const std::string& chapterId,
                                                      const std::string& partId) const;
    bool IsBought(const std::string& personId, const std::string& chapterId,
                  const std::string& partId) const;
    // Records a purchase; the caller pays.
    void BuyStoryPart(const std::string& personId, const std::string& chapterId,
                      const std::string& partId);
    // True only the first time a bought part is read.
    bool ReadStoryPart(const std::string& personId, const std::string& chapterId,
                       const std::string& partId);
    bool CheckIfPersonHasAnyStoryToBuy(const std::string& personId) const;
    bool CheckIfLibraryHasAnyStoryToBuy() const;
    // Positions in the person's list as the library window shows it.
    int32_t GetIndexOfFirstNotBoughtPart(const std::string& personId) const;
    int32_t GetIndexOfLastReadPart() const;

    // The player's buy button: pays, records, saves and reports; short of
    // premium currency it opens the shop for the missing amount. True when bought.
    bool PayAndBuy(const std::string& personId, const LibraryChapter& chapter,
                   const LibraryPart& part);
    // The player's read button: marks the read (saving the first), remembers
    // the part, reports and opens the book window.
    void OpenForReading(const std::string& personId, const LibraryChapter& chapter,
                        const LibraryPart& part);
    // The part's reading-reward preference key.
    static std::string CollectId(const std::string& chapterId, const std::string& partId);
    static bool IsRewardCollected(const std::string& chapterId, const std::string& partId);
    // Pays the reading reward once and marks it; false when already collected.
    bool CollectRewardForReading(const LibraryChapter& chapter, const LibraryPart& part,
                                 bool readingMode);
    // The part's text in the current language, else in English, from the loaded
    // person bundle.
    static std::optional<std::string> GetStoryText(const std::string& chapterId,
                                                   const std::string& partId);
    static void ReportReadingTime(int32_t seconds);

    // The part read last.
    std::string CurrentPersonId;
    std::optional<LibraryChapter> CurrentChapter;
    std::optional<LibraryPart> CurrentPart;
    void ClearCurrentPart();

    void LoadData(std::optional<LibrarySaveData> data);
    const LibrarySaveData& SaveData() const { return _saveData; }

    static std::string JoinedId(const std::string& personId, const std::string& chapterId,
                                const std::string& partId);

protected:
    void Awake() override;

private:
    engine::Routine Load();
    const LibraryPerson* FindPerson(const std::string& personId) const;
    const LibraryPart* FindPart(const std::string& personId, const std::string& chapterId,
                                const std::string& partId) const;
    LibraryPartSaveData* FindRecord(const std::string& personId, const std::string& chapterId,
                                    const std::string& partId);
    // The person's parts in list order.
    std::vector<LibraryPart> RowParts(const std::string& personId,
                                      std::vector<std::string>& chapterIds) const;
    static int32_t Held(Config::Resources resource);

    std::optional<LibrarySerializable> _database;
    LibrarySaveData _saveData;
    bool _initStarted = false;
};

}  // namespace game
