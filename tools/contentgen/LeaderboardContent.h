#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace contentgen {

class AtlasBuilder;

// The local leaderboards' cast from content/leaderboard.json (names, coat and
// hair colours, the score share of each board slot), and the art of the hint
// buttons and the board's rows.
struct LeaderboardContent {
    LeaderboardContent();
    ~LeaderboardContent();
    LeaderboardContent(LeaderboardContent&&) noexcept;

    std::unique_ptr<nlohmann::ordered_json> source;

    static LeaderboardContent Load(const std::filesystem::path& source,
                                   std::vector<std::string>& problems);
    // At least two named opponents, unique names, a share in (0, 1] for every slot.
    void Validate(std::vector<std::string>& problems) const;
    // The portraits ("leaderboard_<name>"), the hint button art and the refill
    // buttons' "blue_button" and "grey_button" (unless another part drew them).
    void AddSprites(AtlasBuilder& ui) const;
    // "Leaderboard/Leaderboard.json": {"persons": [{"Name", "Image"}], "scorePercent"}.
    void WriteAssets(const std::filesystem::path& assets, std::vector<std::string>& problems) const;

    static std::string PortraitName(const std::string& person);
};

}  // namespace contentgen
