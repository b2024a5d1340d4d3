/*
 * Builds the table that pairs a challenge id with a text colour and a factory for its sparkles.
 * The base challenges are listed by hand, then every round of each is added with the same look.
 */
#include "game/progression/challenges/ui/ChallengeLooks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/content/MonthlyRounds.h"
#include "game/map/SectorWindowParts.h"

namespace game {
namespace {

// Sparkles of one tint round the stars.
std::function<engine::GameObject*(engine::Transform*)> Sparkles(engine::Color tint) {
    // The tint is captured by value because the factory is called after Sparkles has returned.
    return [tint](engine::Transform* parent) -> engine::GameObject* {
        using P = SectorWindowParts;
        engine::RectTransform* rt = P::Rect("StarParticle", parent, {0.0f, 0.0f}, {940.0f, 200.0f});
        for (engine::Vec2 at : {engine::Vec2{-440.0f, 70.0f}, engine::Vec2{440.0f, 80.0f},
                                engine::Vec2{-320.0f, -95.0f}, engine::Vec2{330.0f, -85.0f}}) {
            P::Picture("Sparkle", rt, at, {52.0f, 52.0f}, ResourceLoader::LoaderType::UI_ELEMENTS,
                       "icon_star", tint)
                ->SetColor(tint);
        }
        return rt->gameObject();
    };
}

}  // namespace

std::vector<ChallengeManager::ChallengeGraphic> ChallengeLooks::Shipped() {
    std::vector<ChallengeManager::ChallengeGraphic> looks = {
        {"lucy_autumn_challenge",
         {0.55f, 0.24f, 0.10f, 1.0f},
         Sparkles({1.0f, 0.82f, 0.35f, 0.9f})},
        {"summer_fair_challenge", {0.10f, 0.36f, 0.48f, 1.0f}, Sparkles({1.0f, 0.6f, 0.4f, 0.9f})},
    };
    // Each published round of a challenge looks as the challenge does.
    const size_t shipped = looks.size();
    // The bound is the count taken before the loop, since the vector grows inside it; otherwise
    // added rounds would be expanded too. With three rounds for each of the two challenges the
    // result holds 2 + 6 = 8 entries.
    for (size_t i = 0; i < shipped; ++i) {
        for (MonthlyRounds::Round& round : MonthlyRounds::Of(looks[i].challengeId)) {
            looks.push_back({std::move(round.id), looks[i].fontColor, looks[i].particle});
        }
    }
    return looks;
}

}  // namespace game
