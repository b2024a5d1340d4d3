#pragma once

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/leaderboard/LeaderboardRecords.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

// The local boards of the hidden-object locations: a fixed cast of opponents
// whose scores are shares of the location's best possible score, drawn once,
// and the player's entry, which each play replaces. Kept in its own file, apart
// from the save.
class LeaderboardManager final : public engine::Component {
public:
    static constexpr const char* SaveLeaderboardFileName = "SaveLeaderboard.dat";
    // The built-in record of the cast and the shares.
    static constexpr const char* CAST_PATH = "Leaderboard/Leaderboard.json";
    static constexpr std::uint32_t FORMAT_VERSION = 1;

    std::vector<PersonData> personData;
    std::vector<float> scorePercent;

    // Reads the file (and the cast, when none is set) once the component registers.
    void Init();
    bool Exist(const std::string& locationId) const;
    void Generate(const std::string& locationId, int32_t maxAvailableScore,
                  const std::string& personName);
    // Null without a board.
    const std::vector<PersonInfoData>* GetPersons(const std::string& locationId) const;
    std::optional<PersonInfoData> GetPerson(const std::string& locationId,
                                            const std::string& personName) const;
    void UpdatePerson(const std::string& locationId, const std::string& personName,
                      int32_t score);
    // Null for a name that is no opponent's.
    engine::SpritePtr GetPersonImage(const std::string& personName) const;
    void Save() const;

    // Where the file lives; the data folder unless set (tests may point elsewhere).
    std::filesystem::path FilePath() const;
    // The cast from the built-in record; false (logged) when it cannot be read
    // or is too short for a board.
    bool LoadCast();
    // Half to even, as the board's scores are rounded.
    static int32_t RoundScore(double value);

protected:
    void Awake() override;

private:
    void ReadFile();
    static void SortAndNumber(std::vector<PersonInfoData>& persons);
    std::vector<PersonInfoData>* Find(const std::string& locationId);

    // In the order boards were made: the file keeps it.
    std::vector<std::pair<std::string, std::vector<PersonInfoData>>> data;
};

}  // namespace game
