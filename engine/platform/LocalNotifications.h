#pragma once

#include "engine/platform/Notifications.h"

#include <vector>

namespace engine {

// Records what would be scheduled; nothing is ever shown.
class LocalNotifications final : public Notifications {
public:
    void Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override { scheduled_.clear(); }

    const std::vector<LocalNotification>& scheduled() const { return scheduled_; }
    int scheduleCalls() const { return calls_; }

private:
    std::vector<LocalNotification> scheduled_;
    int calls_ = 0;
};

}  // namespace engine
