#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

// A window's close button that can ask for confirmation first.
class CloseWindow final : public engine::Component {
public:
    bool _showConfirmation = false;
    std::string _titleLockit;
    std::string _descriptionLockit;
    std::string _confirmLockit;
    std::string _cancelLockit = "cancel_button";

    bool ShowConfirmation() const { return _showConfirmation; }
    void SetShowConfirmation(bool show) { _showConfirmation = show; }

    void Execute();
    void Close();
};

}  // namespace game
