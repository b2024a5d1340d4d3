/*
 * Plain reminder data and the abstract interface that schedules it; cancelling one takes just an
 * id, not the whole reminder.
 */
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string text;
    double fireInSeconds = 0.0;
};

// Reminders scheduled on the device.
class Notifications {
public:
    // Lets an implementation be deleted through this interface.
    virtual ~Notifications() = default;
    virtual void Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
};

}  // namespace engine
