#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/content/ResourceLoader.h"

#include <cstdint>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct ChallengeResource;

// One reward of a tier: its picture and amount.
class ChallengeResourceView final : public engine::Component {
public:
    engine::Ref<engine::Image> _iconImage;
    engine::Ref<engine::Text> _amountText;

    // The resource's own icon unless the row names one of the daily set.
    void UpdateView(const ChallengeResource& data);
    void UpdateView(const std::string& iconName, ResourceLoader::LoaderType loaderType,
                    int32_t amount);
    void Show();
    void Hide();
};

}  // namespace game
