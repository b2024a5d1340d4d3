#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// A board-based memory game's content: boards of a size, worth points, with
// the elements dealt on them. Kept with the classic game, which does not use it.
struct MemoryElement {
    std::string elementId;
};

struct MemoryBoard {
    std::string boardId;
    int32_t sizeX = 0;
    int32_t sizeY = 0;
    int32_t points = 0;
    std::vector<MemoryElement> elements;
};

struct MemoryDatabase {
    std::vector<MemoryBoard> boards;
};

// Lookups over the boards by id. Without a board list every number is -1 and
// every element answer is empty.
class MemoryManager final : public engine::Component {
public:
    std::optional<std::vector<MemoryBoard>> boards;

    std::string GetBoardId(const std::string& boardId) const;
    std::string GetBoardId(int32_t index) const;
    int32_t GetPoints(const std::string& boardId) const;
    int32_t GetSizeX(const std::string& boardId) const;
    int32_t GetSizeY(const std::string& boardId) const;
    std::optional<std::vector<MemoryElement>> GetElements(const std::string& boardId) const;
    std::optional<std::string> GetElementId(const std::string& boardId, int32_t elementIndex) const;
    std::optional<std::string> GetElementId(const std::string& boardId,
                                            const std::string& elementId) const;

private:
    const MemoryBoard* Find(const std::string& boardId) const;
};

// A scene as a record of layers and their images; nothing builds or reads it.
struct HogScene {
    enum class LayerType : int32_t { Custom = 0, Item = 1, Scenery = 2 };
    enum class LayerStatus : int32_t { Active = 0, Found = 1 };
    enum class ImageType : int32_t {
        Hotspot = 0,
        Obscured = 1,
        Whole = 2,
        Shadow = 3,
        Custom = 4,
        Count = 5
    };

    struct Image {
        ImageType type = ImageType::Hotspot;
        std::string name;
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
    };
    struct Layer {
        LayerType type = LayerType::Custom;
        std::string name;
        LayerStatus layerStatus = LayerStatus::Active;
        engine::Rect bounds{};
        std::vector<Image> images;
    };

    std::vector<Layer> layers;
};

}  // namespace game
