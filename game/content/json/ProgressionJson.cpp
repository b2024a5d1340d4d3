/*
 * Maps collections and quests, with their requirements and rewards, to and from JSON.
 */
#include "game/content/json/RecordJson.h"

namespace game {

CONTENT_FIELDS(CollectionRequirement) {
    F(id);
    F(value);
    F(price);
    F(collectionId);
}
CONTENT_FIELDS(CollectionReward) {
    F(id);
    F(type);
    F(value);
}
// An empty items array leaves no items, while an absent key keeps the five default slots of the
// record.
CONTENT_FIELDS(Collection) {
    F(id);
    F(order);
    F(items);
    F(rewards);
}
CONTENT_FIELDS(SkipPrice) {
    F(Resource);
    F(Amount);
}
CONTENT_FIELDS(QuestRequirement) {
    F(Id);
    F(Resource);
    F(Book);
    F(Value);
}
CONTENT_FIELDS(DailyQuestRequirement) {
    F(Resources);
    F(Character);
}
CONTENT_FIELDS(QuestReward) {
    F(Resources);
    F(ImageId);
    F(Book);
    F(Amount);
}
CONTENT_FIELDS(Quest) {
    F(Id);
    F(Type);
    F(Requirement);
    F(DailyRequirement);
    F(Reward);
    F(LockitId);
    F(IsDaily);
    // The member shares its name with its record type; F reaches it through r, so the two do not
    // clash.
    F(SkipPrice);
}

CONTENT_JSON_DEFINE(CollectionRequirement)
CONTENT_JSON_DEFINE(CollectionReward)
CONTENT_JSON_DEFINE(Collection)
CONTENT_JSON_DEFINE(SkipPrice)
CONTENT_JSON_DEFINE(QuestRequirement)
CONTENT_JSON_DEFINE(DailyQuestRequirement)
CONTENT_JSON_DEFINE(QuestReward)
CONTENT_JSON_DEFINE(Quest)

}  // namespace game
