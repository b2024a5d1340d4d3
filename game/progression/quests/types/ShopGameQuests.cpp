/*
 * Tracks purchases of flying objects and map decorations with three matching quest types for each.
 * Buying a named item checks first whether it is already owned; buying a number counts purchases
 * made while listening; acquiring a number starts from what the player owns. Show opens the hangar
 * or the decorations window with the position of the named item, or -1 when there is none to point
 * at.
 */
#include "game/decoration/MapDecorationManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/progression/quests/QuestDestinations.h"
#include "game/progression/quests/types/QuestSources.h"
#include "game/progression/quests/types/QuestTypes.h"

#include <algorithm>

namespace game {

using questsources::Slot;

namespace {

// The call name serves only the debug line that an empty slot leaves, so each user passes the
// member it is about to touch.
FlyingObjectManager* Flying(std::string_view call) {
    return Slot(GameManager::FlyingObjectManager, "FlyingObjectManager", call);
}

MapDecorationManager* Decorations(std::string_view call) {
    return Slot(GameManager::MapDecorationManager, "MapDecorationManager", call);
}

// The position of the id in a shop list, -1 when the list lacks it.
template <typename List, typename IdOf>
int IndexOf(const List& list, const std::string& id, IdOf idOf) {
    // For the ids a, b, c a search for c gives 2. If an id occurs twice, the first position wins.
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const auto& entry) { return idOf(entry) == id; });
    return it != list.end() ? static_cast<int>(it - list.begin()) : -1;
}

}  // namespace

void BuyFlyingObjectGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    FlyingObjectManager* flying = Flying("OnBuyFlyingObject");
    if (flying == nullptr) {
        return;
    }
    // An earlier purchase fills the quest, whose Total is 1, and no subscription is made.
    if (flying->IsFlyingObjectBought(Requirement().Id)) {
        SetProgress(1);
        return;
    }
    subscription = flying->OnBuyFlyingObject.Subscribe([this](const std::string& id) {
        if (id == Requirement().Id) {
            SetProgress(1);
        }
    });
}

void BuyFlyingObjectGameQuest::Show() {
    int index = -1;
    if (const FlyingObjectManager* flying = Flying("GetFlyingObjectsWithoutGameEvents")) {
        // The index stays -1 if the manager is missing or the list lacks the object, so the hangar
        // still opens, as it does for the quests without a named object.
        index = IndexOf(flying->GetFlyingObjectsWithoutGameEvents(), Requirement().Id,
                        [](const FlyingObject& f) { return f.id; });
    }
    QuestDestinations::Hangar(index);
}

void BuyFlyingObjectsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    if (FlyingObjectManager* flying = Flying("OnBuyFlyingObject")) {
        // Earlier purchases are left out: progress goes on from the value the quest holds, and any
        // object adds one.
        subscription = flying->OnBuyFlyingObject.Subscribe(
            [this](const std::string&) { SetProgress(Progress() + 1); });
    }
}

void BuyFlyingObjectsGameQuest::Show() {
    QuestDestinations::Hangar(-1);
}

void AcquireFlyingObjectsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    FlyingObjectManager* flying = Flying("OnBuyFlyingObject");
    if (flying == nullptr) {
        return;
    }
    // The number owned replaces the progress held before: with 4 objects the quest starts at 4 and
    // the next purchase makes it 5. Running Initialize again therefore counts nothing twice.
    SetProgress(static_cast<int32_t>(flying->GetFlyingObjectDatas().size()));
    // After that first reading each purchase adds one; the list is not counted again.
    subscription = flying->OnBuyFlyingObject.Subscribe(
        [this](const std::string&) { SetProgress(Progress() + 1); });
}

void AcquireFlyingObjectsGameQuest::Show() {
    QuestDestinations::Hangar(-1);
}

void BuyMapDecorationGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    MapDecorationManager* decorations = Decorations("OnBuyMapDecoration");
    if (decorations == nullptr) {
        return;
    }
    // Ownership is checked before subscribing, because a statue already bought should fill the
    // quest without another purchase event.
    if (decorations->IsStatueBought(Requirement().Id)) {
        SetProgress(1);
        return;
    }
    subscription = decorations->OnBuyMapDecoration.Subscribe([this](const std::string& id) {
        if (id == Requirement().Id) {
            SetProgress(1);
        }
    });
}

void BuyMapDecorationGameQuest::Show() {
    int index = -1;
    if (const MapDecorationManager* decorations = Decorations("GetAllMapDecorations")) {
        // The position is taken in the full decoration list, the one GetAllMapDecorations returns.
        index = IndexOf(decorations->GetAllMapDecorations(), Requirement().Id,
                        [](const MapDecoration& d) { return d.Id; });
    }
    QuestDestinations::MapDecorations(index);
}

void BuyMapDecorationsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    if (MapDecorationManager* decorations = Decorations("OnBuyMapDecoration")) {
        // Unlike the acquire quest below, this one does not look at what is already owned.
        subscription = decorations->OnBuyMapDecoration.Subscribe(
            [this](const std::string&) { SetProgress(Progress() + 1); });
    }
}

void BuyMapDecorationsGameQuest::Show() {
    QuestDestinations::MapDecorations(-1);
}

void AcquireMapDecorationsGameQuest::Initialize() {
    if (IsComplete()) {
        return;
    }
    MapDecorationManager* decorations = Decorations("OnBuyMapDecoration");
    if (decorations == nullptr) {
        return;
    }
    // Monuments bought before the quest count: 3 owned start it at 3, and later purchases add one
    // each.
    SetProgress(static_cast<int32_t>(decorations->PurchasedMonuments().size()));
    subscription = decorations->OnBuyMapDecoration.Subscribe(
        [this](const std::string&) { SetProgress(Progress() + 1); });
}

void AcquireMapDecorationsGameQuest::Show() {
    QuestDestinations::MapDecorations(-1);
}

}  // namespace game
