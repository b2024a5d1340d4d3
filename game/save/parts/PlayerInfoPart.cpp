/*
 * Copies the player's general fields between the save record and PlayerManager, one by one in both
 * directions. Read fills in what a save lacks: the current time for a start time of zero or an
 * unreadable energy time, and default records for missing video and ad slot data. Default gives a
 * new player an id from the device, which Write then saves so that later loads keep it. A new
 * field needs its line in both Read and Write, or it does not survive a save and a load.
 */
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/Common.h"
#include "game/core/Helper.h"
#include "game/save/PatchManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/parts/SaveParts.h"

#include <fmt/format.h>

#include <random>

namespace game::saveparts {

namespace {

std::string RandomDeviceId() {
    std::random_device rd;
    // Two draws make one 64-bit seed, one in the upper 32 bits and the other in the lower. The
    // cast comes before the shift because shifting a 32-bit value by 32 is undefined.
    std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
    // Each number is padded with zeros to 16 hex digits, so the id is always 32 characters long:
    // 255 becomes 00000000000000ff.
    return fmt::format("{:016x}{:016x}", gen(), gen());
}

// The device's unique identifier; a random one where the platform gives none.
std::string DeviceUniqueIdentifier() {
    if (engine::PlatformServices* platform = engine::PlatformServices::Current()) {
        return platform->device().InstallId();
    }
    return RandomDeviceId();
}

}  // namespace

void PlayerInfoPart::Read(PlayerManager& p, const SaveData& loaded) {
    // The load checked that the record is there.
    const PlayerInfo& info = *loaded.playerInfo;
    p.patch = info.patch;
    p.playerLevel = info.playerLevel;
    p.playerId = info.playerId;
    p.facebookId = info.facebookId;
    p.noAds = info.noAds;
    p.isTutorialCompleted = info.isTutorialCompleted;
    p.nextStarsRating = info.nextStarsRating;
    p.newsletterInfo = info.newsletterInfo;
    p.lastStartGameTimestamp =
        info.lastStartGameTimestamp == 0 ? Common::UTCNowTimestamp() : info.lastStartGameTimestamp;
    if (!Helper::TryParseDateTime(info.energySaveTime, Common::Clock(), p.energySaveTime)) {
        p.energySaveTime = Common::LocalNow();
    }
    p.rewardVideoTime = info.rewardVideoTime.value_or(RewardVideoTime{});
    p.rewardSpecialBookShopSlotVideoTime =
        info.rewardSpecialBookShopSlotVideoTime.value_or(RewardSpecialBookShopSlotVideoTime{});
    p.mainCurrencyRewardAdShopSlotData =
        info.mainCurrencyRewardAdShopSlotData.value_or(RewardAdShopSlotData{});
    p.specialCurrencyRewardAdShopSlotData =
        info.specialCurrencyRewardAdShopSlotData.value_or(RewardAdShopSlotData{});
    p.wheelOfFortuneAdShopSlotData =
        info.wheelOfFortuneAdShopSlotData.value_or(RewardAdShopSlotData{});
}

PartValue<PlayerInfo> PlayerInfoPart::Write(const PlayerManager& p, const SaveData& kept) {
    PlayerInfo info;
    info.playerId = p.playerId;
    info.playerLevel = p.playerLevel;
    // The moment of this save goes out, not p.energySaveTime, which stays as it was.
    info.energySaveTime = Helper::ToDateTimeText(Common::LocalNow());
    info.rewardVideoTime = p.rewardVideoTime;
    info.rewardSpecialBookShopSlotVideoTime = p.rewardSpecialBookShopSlotVideoTime;
    info.mainCurrencyRewardAdShopSlotData = p.mainCurrencyRewardAdShopSlotData;
    info.specialCurrencyRewardAdShopSlotData = p.specialCurrencyRewardAdShopSlotData;
    info.wheelOfFortuneAdShopSlotData = p.wheelOfFortuneAdShopSlotData;
    info.patch = p.patch;
    info.facebookId = p.facebookId;
    info.noAds = p.noAds;
    info.isTutorialCompleted = p.isTutorialCompleted;
    info.nextStarsRating = p.nextStarsRating;
    info.newsletterInfo = p.newsletterInfo;
    info.lastStartGameTimestamp = p.lastStartGameTimestamp;
    // Keys the load did not recognise are held in the kept record; without this copy the save
    // would drop them.
    if (kept.playerInfo) {
        info.extra = kept.playerInfo->extra;
    }
    return info;
}

void PlayerInfoPart::Default(PlayerManager& p, SaveData&) {
    p.playerId = DeviceUniqueIdentifier();
    p.playerLevel = 0;
    p.patch = PatchManager::LATEST_PATCH;
    p.facebookId.clear();
    p.energySaveTime = Common::LocalNow();
    p.rewardVideoTime = RewardVideoTime{};
    p.rewardSpecialBookShopSlotVideoTime = RewardSpecialBookShopSlotVideoTime{};
    p.mainCurrencyRewardAdShopSlotData = RewardAdShopSlotData{};
    p.specialCurrencyRewardAdShopSlotData = RewardAdShopSlotData{};
    p.wheelOfFortuneAdShopSlotData.reset();
    p.lastSceneId = std::string(Config::START_MAP_ID_ORVO);
    p.lastStartGameTimestamp = Common::UTCNowTimestamp();
}

}  // namespace game::saveparts
