/*
 * Shows a running challenge's remaining time as text and as a shrinking bar in the top bar. While
 * enabled, the panel listens to the time manager's ticks and redraws when the tick's id is that of
 * the challenge in ChallengeWindow::ChallengeType. That static slot is read afresh on each redraw,
 * so the panel holds no challenge of its own. Build creates the element and its refs, while the
 * trophy picture is supplied from outside through SetTrophyImage.
 */
#include "game/progression/challenges/ui/ChallengeTimerPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/progression/challenges/ui/ChallengeWindow.h"
#include "game/ui/TopPanelTemplate.h"

namespace game {

void ChallengeTimerPanel::SetTrophyImage(const std::string& trophyImageId) {
    engine::Image* image = _trophyImage.Get();
    AssetManager* assets = GameManager::AssetManager.Get();
    if (image == nullptr || assets == nullptr) {
        return;
    }
    // The new sprite needs white, since the image was built with a gold tint. If no sprite is
    // found, the picture and tint stay as they were.
    if (engine::SpritePtr sprite =
            assets->GetSprite(ResourceLoader::LoaderType::CHALLENGE, trophyImageId)) {
        image->SetSprite(std::move(sprite));
        image->SetColor(engine::Color::White());
    }
}

void ChallengeTimerPanel::OnEnable() {
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // The slot is looked up inside the callback, so a change of ChallengeType takes effect at
        // the next tick without subscribing again. Ticks for other ids are ignored.
        tick_ = timers->OnTimeTick.Subscribe([this](const std::string& id, int32_t) {
            const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
            const Challenge* c = challenges != nullptr
                                     ? challenges->GetChallenge(ChallengeWindow::ChallengeType)
                                     : nullptr;
            if (c != nullptr && id == c->Id) {
                Refresh();
            }
        });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
    // Draws at once, so the panel doesn't show old values until the first matching tick. It also
    // runs when there is no time manager.
    Refresh();
}

void ChallengeTimerPanel::OnDisable() {
    // The callback captures this, so the subscription must not outlast the enabled state; OnEnable
    // makes a new one.
    tick_.Reset();
}

void ChallengeTimerPanel::Refresh() {
    const ChallengeManager* challenges = GameManager::ChallengeManager.Get();
    const Challenge* c =
        challenges != nullptr ? challenges->GetChallenge(ChallengeWindow::ChallengeType) : nullptr;
    // Without a challenge the text and bar keep their last values.
    if (c == nullptr) {
        return;
    }
    const int64_t left = ChallengeManager::SecondsLeft(*c);
    if (engine::Text* text = _timeText.Get()) {
        text->SetText(Helper::FormatTime(left));
    }
    if (engine::Image* fill = _fillImage.Get()) {
        // The bar is the share of the run still left: 21600 seconds of 86400 give 0.25. The casts
        // come before the division, as whole numbers would give 0 there. A run of zero or negative
        // length shows an empty bar instead of dividing by it.
        const int64_t whole = c->EndTimestamp - c->StartTimestamp;
        fill->SetFillAmount(
            whole > 0 ? static_cast<float>(static_cast<double>(left) / static_cast<double>(whole))
                      : 0.0f);
    }
}

// Anchor and pivot both lie on the left edge at mid height, so x is the distance from the bar's
// left edge to the panel's own left edge.
ChallengeTimerPanel* ChallengeTimerPanel::Build(engine::Transform* bar, float x) {
    using P = SectorWindowParts;
    using T = TopPanelTemplate;
    engine::AwakeBatch batch;
    engine::RectTransform* rt = engine::RectTransform::Create("ChallengeTimerPanel", bar);
    rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rt->SetPivot({0.0f, 0.5f});
    rt->SetSizeDelta({T::ELEMENT_WIDTH, T::ELEMENT_HEIGHT});
    rt->SetAnchoredPosition({x, 0.0f});
    engine::Image* back = rt->gameObject()->AddComponent<engine::Image>();
    back->SetColor({0.35f, 0.25f, 0.19f, 0.92f});
    // The brown set above is the fallback plate. With a sprite the colour turns white, so the
    // picture is not tinted.
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        if (engine::SpritePtr s =
                assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, "top_bar")) {
            back->SetSprite(std::move(s));
            back->SetType(engine::Image::Type::Sliced);
            back->SetColor(engine::Color::White());
        }
    }
    back->raycastTarget = false;
    // The trophy overhangs the left edge as the resource icons do.
    engine::Image* trophy =
        P::Picture("Trophy", rt, {-T::ELEMENT_WIDTH / 2.0f + 34.0f, 0.0f}, {104.0f, 104.0f},
                   ResourceLoader::LoaderType::CHALLENGE, "", {0.93f, 0.74f, 0.25f, 1.0f});
    trophy->preserveAspect = true;
    trophy->raycastTarget = false;
    engine::Text* time = P::Label("TimeLeft", rt, {42.0f, 10.0f}, {184.0f, 46.0f}, 26, P::WHITE);
    time->SetBold(true);
    engine::Image* track = P::Picture("BarTrack", rt, {40.0f, -24.0f}, {170.0f, 16.0f},
                                      ResourceLoader::LoaderType::UI_ELEMENTS, "progress_bar",
                                      {0.15f, 0.12f, 0.12f, 1.0f}, true);
    track->raycastTarget = false;
    // The fill is 6 smaller than its track in both directions, which leaves a rim of 3 around it.
    engine::Image* fill = P::Picture("Bar", rt, {40.0f, -24.0f}, {164.0f, 10.0f},
                                     ResourceLoader::LoaderType::UI_ELEMENTS, "progress_fill",
                                     {0.94f, 0.75f, 0.25f, 1.0f});
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->fillOrigin = 0;
    fill->SetFillAmount(0.0f);
    fill->raycastTarget = false;
    auto* panel = rt->gameObject()->AddComponent<ChallengeTimerPanel>();
    panel->_trophyImage = engine::Ref<engine::Image>(trophy);
    panel->_timeText = engine::Ref<engine::Text>(time);
    panel->_fillImage = engine::Ref<engine::Image>(fill);
    return panel;
}

}  // namespace game
