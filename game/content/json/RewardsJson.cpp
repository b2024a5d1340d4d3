/*
 * Maps loot boxes, effects, game events and daily rewards to and from JSON.
 */
#include "game/content/json/RecordJson.h"

namespace game {

CONTENT_FIELDS(LootBox) {
    F(id);
    F(type);
    F(rewardType);
    F(ration);
    F(min);
    F(max);
}
// The two type fields tell how the text beside them is meant: FinishType 1 with FinishTypeValue
// "3600" ends the effect one hour after its start.
CONTENT_FIELDS(EffectArgs) {
    F(Id);
    F(BeginType);
    F(BeginTypeValue);
    F(FinishType);
    F(FinishTypeValue);
    F(ResourceType);
    F(ResourceAmount);
    F(ResourceInterval);
}
CONTENT_FIELDS(GameEventWindowData) {
    F(WindowTitleId);
    F(TitleId);
    F(DescriptionId);
    F(ImageName);
    F(EventImage);
    F(Destination);
    F(ShareLink);
    F(ShareReward);
    F(PromoCode);
    F(EffectId);
}
CONTENT_FIELDS(GameEvent) {
    F(Id);
    F(InitialTimestamp);
    F(EndTimestamp);
    F(HangarEventTabLockitId);
    F(WindowData);
}
CONTENT_FIELDS(GameEvents) {
    F(Events);
}
// CollectionRewardTypeValue is stored as the enum's number, so 2 is RandomFromCollection. The Is
// flags are separate fields, and none is derived from the rewards while reading.
CONTENT_FIELDS(DailyRewardDay) {
    F(Rewards);
    F(IconName);
    F(CollectionRewardTypeValue);
    F(CollectionRewardData);
    F(CollectionsAmount);
    F(Book);
    F(BooksAmount);
    F(FlyingObjectId);
    F(AlternativeReward);
    F(AlternativeRewardIcon);
    F(HintType);
    F(HintsAmount);
    F(HintIconName);
    F(IsResourceReward);
    F(IsCollectionReward);
    F(IsBookReward);
    F(IsFlyingObject);
    F(IsHint);
}
// Without a Type key a fresh set stays at NONE, which is written back as 2.
CONTENT_FIELDS(DailyRewardData) {
    F(Id);
    F(Days);
    F(Type);
}
CONTENT_FIELDS(DailyRewards) {
    F(Data);
}

CONTENT_JSON_DEFINE(LootBox)
CONTENT_JSON_DEFINE(EffectArgs)
CONTENT_JSON_DEFINE(GameEventWindowData)
CONTENT_JSON_DEFINE(GameEvent)
CONTENT_JSON_DEFINE(GameEvents)
CONTENT_JSON_DEFINE(DailyRewardDay)
CONTENT_JSON_DEFINE(DailyRewardData)
CONTENT_JSON_DEFINE(DailyRewards)

}  // namespace game
